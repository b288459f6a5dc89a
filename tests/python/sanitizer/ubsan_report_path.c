// Preloaded into every process of the ASan/UBSan road of the Python tests
// (scripts/run_python_sanitized.sh). GCC links a build with -fsanitize=address,undefined against two
// runtimes, libasan and libubsan, each with a report file of its own. libasan comes first in every
// process, so it answers libubsan's call that sets libubsan's report path from UBSAN_OPTIONS: the
// path set is libasan's, and libubsan's reports went to the standard error whatever log_path named,
// where a test that reads a child's output hid them. Here libubsan's own setter is called with the
// log_path of UBSAN_OPTIONS, so its reports reach the report folder as libasan's do.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// The value of log_path in a sanitizer's option text ("a=1:log_path=/x/ubsan:b=2"), or NULL.
static const char* log_path_of(const char* options, char* path, size_t capacity) {
    static const char key[] = "log_path=";
    for (const char* p = options; p && *p;) {
        const char* end = strchr(p, ':');
        const size_t length = end ? (size_t)(end - p) : strlen(p);
        if (length > sizeof key - 1 && strncmp(p, key, sizeof key - 1) == 0 &&
            length - (sizeof key - 1) < capacity) {
            memcpy(path, p + sizeof key - 1, length - (sizeof key - 1));
            path[length - (sizeof key - 1)] = '\0';
            return path;
        }
        p = end ? end + 1 : NULL;
    }
    return NULL;
}

__attribute__((constructor)) static void set_ubsan_report_path(void) {
    char path[4096];
    const char* wanted = log_path_of(getenv("UBSAN_OPTIONS"), path, sizeof path);
    if (!wanted) return;
    // libubsan is preloaded too (an interpreter would load it only with the module); it is found by
    // a handler only it defines, and its own setter is looked up in it alone.
    Dl_info info;
    void* handler = dlsym(RTLD_DEFAULT, "__ubsan_handle_add_overflow");
    void* ubsan = handler && dladdr(handler, &info) ? dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD) : NULL;
    void (*set_path)(const char*) = ubsan ? (void (*)(const char*))dlsym(ubsan, "__sanitizer_set_report_path") : NULL;
    if (!set_path) {
        fprintf(stderr, "ubsan_report_path: no UBSan runtime with a report path of its own in this process\n");
        return;
    }
    set_path(wanted);
}
