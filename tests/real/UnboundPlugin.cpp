// A plugin that calls a function no library defines, linked as the project's
// plugins are (-z now): the host must refuse it when it loads, not fail at the
// call.
extern "C" void XQVNoSuchFunction(void);

extern "C" __attribute__((visibility("default"))) void REALPluginMain(void *(*)(const char *)) {
  XQVNoSuchFunction();
}
