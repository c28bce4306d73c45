#ifndef PLATFORM_SYSTEM_CSYSTEMDATA_H
#define PLATFORM_SYSTEM_CSYSTEMDATA_H

#include <string>

#include <glibmm/ustring.h>

#include "platform/title/PlayerID.h"

// Where the running title, the device's folders and the players' data live. One
// process-wide object; answers come from the device profile at each call.
class CSystemData {
public:
    static CSystemData* Instance();

    Glib::ustring GetCurrentTitlePath() const;
    Glib::ustring GetDownloadsPath() const;
    Glib::ustring GetBasePath() const;
    Glib::ustring GetCartPath() const;
    Glib::ustring GetCurrentGamePackageID() const;

    // "<dataRoot>/<player>/<packageId>", created when missing. Empty when the profile has
    // no data root, when the package id is not a plain folder name, or when the folder
    // cannot be made or entered: that is the start's one line that the play will not be
    // kept (platform/files/PlayerFolder.h), naming the folder and why.
    Glib::ustring GetLocalDataPath(Wyx::tPlayerID player, const Glib::ustring& packageId) const;
    // The same, asked once as a title starts: what was said of the start before (the play
    // not kept) is said again should it still hold.
    Glib::ustring StartLocalData(Wyx::tPlayerID player, const Glib::ustring& packageId) const;
    // A single path component that cannot climb out of the folder it is joined to: what a
    // package id must be to name a player folder.
    static bool IsPlainName(const std::string& name);

    // The full path of the device's shared clip of that name (a plain file name ending in
    // ".ogg"), or empty when there is none.
    Glib::ustring FindAudio(const Glib::ustring& name) const;

private:
    CSystemData() {}
    CSystemData(const CSystemData&) = delete;
    CSystemData& operator=(const CSystemData&) = delete;
};

#endif
