// Undefined behaviour stops a fuzz run as a crash does, instead of scrolling by in the log.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}
