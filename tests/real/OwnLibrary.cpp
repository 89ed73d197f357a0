// The library the own-libraries-first plugin is linked with: its answer for a
// function the program that loads the plugin defines as well.
extern "C" __attribute__((visibility("default"))) int XQVWhoseFunction(void) { return 2; }
