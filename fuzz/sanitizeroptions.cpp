// The AddressSanitizer settings a fuzz target runs with, whoever starts it; ASAN_OPTIONS given
// at the start still wins. Every target looks for leaks.
extern "C" const char *__asan_default_options()
{
    return QUORV_ASAN_OPTIONS;
}
