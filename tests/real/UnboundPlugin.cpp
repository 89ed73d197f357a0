// A plugin that calls a function no library defines, linked with lazy binding
// (not -z now, as the project's own are): the host must refuse it when it
// loads, not end the process at the call.
extern "C" void XQVNoSuchFunction(void);

extern "C" __attribute__((visibility("default"))) void REALPluginMain(void *(*)(const char *)) {
  XQVNoSuchFunction();
}
