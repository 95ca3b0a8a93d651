#pragma once

#include "platform/net/SharedObjectFlushStatus.h"
#include "runtime/Dynamic.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform::net {

// A named save in the per-user folder: one file per object, read when the object is first asked for,
// written by flush. The data is a Dynamic map the engine reads, writes and lists.
class SharedObject {
public:
    // One object per (localPath, name) for the life of the process. An absent file gives empty data. So
    // does a damaged (empty included), unreadable or oversized file, or a slot that is no file (a folder,
    // a pipe, a link to a device or to nothing): it is moved aside to "<file>.damaged" (older ones to
    // ".damaged.1" ... ".4") and told; when it cannot be moved, the object never writes over it. Throws
    // runtime::TextError for an empty name or one over 200 bytes encoded. `secure` is ignored.
    static std::shared_ptr<SharedObject> getLocal(const std::string& name,
                                                  const std::optional<std::string>& localPath = std::nullopt,
                                                  bool secure = false);

    // The shared map itself: changes through it are what flush writes.
    const runtime::Dynamic& data() const { return m_data; }
    // Synchronous, except while an application runs: then the text is made here (a value that cannot be
    // stored still throws at once) and written by a background writer, in order, each write atomic; the
    // result is FLUSHED unless the slot's last background write failed, and a failed write is told at the
    // next flush or waitForWrites. Empty data writes nothing. A folder or write failure gives PENDING and
    // keeps the old file, traced, and the process's first failure is also told on standard error; a value
    // that cannot be stored throws runtime::TextError before anything is written. A linked save is written
    // through the link.
    SharedObjectFlushStatus flush(int minDiskSpace = 0);

    const std::string& name() const { return m_name; }
    // The save file.
    const std::string& path() const { return m_path; }

    // SDL's per-user folder for the application's "company" and "file" (Vantrel, Wobblefin), with a
    // trailing "/"; empty when SDL cannot give one. Tests point it elsewhere.
    static std::string folder();
    static void setFolderOverride(std::optional<std::string> folder);
    // The running application's text metadata, read when the folder is first needed; null (no
    // application) gives the defaults. The application sets it while it lives, and saves are written in
    // the background meanwhile; clearing it waits for them.
    using Meta = std::map<std::string, std::string>;
    static void setApplicationMeta(const Meta* meta);
    // Forgets every object, as a restart of the process would (tests); every save asked for is written
    // first.
    static void forgetAll();
    // Returns once every save asked for is on disk or has failed (told). The end of the application, an
    // exit through System::exit while it runs, and the end of the process wait for them too.
    static void waitForWrites();

    SharedObject(std::string name, std::string path);

private:
    void load();
    void failed(const std::string& why);
    static void tellFailure(const std::string& name, const std::string& why);
    static void tellWriteFailures();

    std::string m_name;
    std::string m_path;
    runtime::Dynamic m_data;
    // Why nothing may be written over the slot: a save there could neither be read nor moved aside.
    std::string m_blocked;
    bool m_lastWriteFailed = false;
};

} // namespace platform::net
