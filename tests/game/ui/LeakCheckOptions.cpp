// Sanitizer builds of tests that draw offscreen run Mesa's llvmpipe. At exit its driver has torn down
// its thread-local storage, and LeakSanitizer's scan of thread-local storage then crashes; this test
// program skips that scan (leaks are still checked) and sets aside the one glibc allocation (the
// dynamic loader's scope list) that only that scan would have found.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:add_to_global_resize\n"; }
