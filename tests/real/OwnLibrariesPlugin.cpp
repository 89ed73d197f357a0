// A plugin calling a function that both the library it is linked with and the
// program loading it define: which of the two it reaches tells in what order
// the loader searched for it.
extern "C" int XQVWhoseFunction(void);

extern "C" __attribute__((visibility("default"))) int XQVAskWhoseFunction(void) { return XQVWhoseFunction(); }

extern "C" __attribute__((visibility("default"))) void REALPluginMain(void *(*)(const char *)) {}
