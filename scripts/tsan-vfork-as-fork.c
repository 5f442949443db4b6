/* Preloaded into the programs run under ThreadSanitizer: a child started
 * with clone(CLONE_VM | CLONE_VFORK), as Qt starts every QProcess, is
 * started as a copy of the parent instead (what the sanitizer itself does
 * with vfork). Its clone wrapper marks the child as forked in the memory the
 * parent shares with it, so the parent would go on with every access and
 * every lock of the thread that started the process ignored, and threads it
 * starts later the same: reports of races that lock hand-overs rule out, and
 * real ones missed. The child only sets up and runs another program. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <sched.h>
#include <stdarg.h>
#include <sys/types.h>

typedef int (*clone_fn)(int (*)(void *), void *, int, void *, ...);

int clone(int (*fn)(void *), void *stack, int flags, void *arg, ...)
{
    static clone_fn next;
    va_list ap;
    va_start(ap, arg);
    pid_t *parent_tid = va_arg(ap, pid_t *);
    void *tls = va_arg(ap, void *);
    pid_t *child_tid = va_arg(ap, pid_t *);
    va_end(ap);
    if (!next)
        next = (clone_fn)dlsym(RTLD_NEXT, "clone");
    if ((flags & CLONE_VM) && (flags & CLONE_VFORK))
        flags &= ~CLONE_VM;
    return next(fn, stack, flags, arg, parent_tid, tls, child_tid);
}
