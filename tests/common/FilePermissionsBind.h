#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, file permissions bind the calling thread as they bind an
// ordinary user, also when tests run as root: root's right to write into any
// folder is taken out of the thread's effective capabilities (it stays
// permitted, so it comes back at the end). Saves that should fail on a
// read-only folder then really fail.
class FilePermissionsBind
{
public:
    FilePermissionsBind()
    {
        if (::geteuid() != 0) {
            m_binding = true;
            return;
        }
        if (!get(m_saved))
            return;
        Caps lowered = m_saved;
        lowered.data[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        m_lowered = set(lowered);
        m_binding = m_lowered;
    }
    ~FilePermissionsBind()
    {
        if (m_lowered)
            set(m_saved);
    }
    FilePermissionsBind(const FilePermissionsBind &) = delete;
    FilePermissionsBind &operator=(const FilePermissionsBind &) = delete;

    // Whether a read-only folder now refuses this thread's writes.
    bool binding() const { return m_binding; }

private:
    struct Caps
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    };
    static bool get(Caps &caps) { return ::syscall(SYS_capget, &caps.header, caps.data) == 0; }
    static bool set(Caps &caps) { return ::syscall(SYS_capset, &caps.header, caps.data) == 0; }

    Caps m_saved;
    bool m_lowered = false;
    bool m_binding = false;
};
