/*
 * Owns at most one video handle, with kInvalidVideoHndl standing for none.
 */
#include "platform/video/CVideoPlayback.h"

CVideoPlayback::CVideoPlayback() : m_handle(Vornak::Tavi::kInvalidVideoHndl) {}

CVideoPlayback::~CVideoPlayback() { End(); }

bool CVideoPlayback::Start(const Glib::ustring& video, const Glib::ustring& audio) {
    // Must come before m_handle is overwritten, or the old video could no longer be stopped from
    // here.
    End();
    m_handle = m_video.StartVideo(video, audio);
    return m_handle != Vornak::Tavi::kInvalidVideoHndl;
}

bool CVideoPlayback::IsVideoPlaying() const { return m_video.IsVideoPlaying(m_handle); }

void CVideoPlayback::PauseVideo() { m_video.PauseVideo(m_handle); }

void CVideoPlayback::ResumeVideo() { m_video.ResumeVideo(m_handle); }

void CVideoPlayback::End() {
    if (m_handle == Vornak::Tavi::kInvalidVideoHndl) return;
    m_video.StopVideo(m_handle);
    // Clearing the handle makes a repeated End, such as the destructor's, do nothing.
    m_handle = Vornak::Tavi::kInvalidVideoHndl;
}
