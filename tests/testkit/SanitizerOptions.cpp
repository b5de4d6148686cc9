// Sanitizer settings compiled into every test program, so they hold however a test is started.
// Leaks inside the system's graphics, audio, X and D-Bus libraries are not ours.

extern "C" {

const char* __asan_default_options() { return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"; }

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

const char* __lsan_default_suppressions() {
    return "leak:libGLX\n"
           "leak:libGL.so\n"
           "leak:libEGL\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libdbus\n"
           "leak:libSDL2\n"
           "leak:libpulse\n"
           "leak:libasound\n"
           "leak:libfontconfig\n";
}

}
