/*
 * Records what a scene manager does to a scene. Each logged call goes through Note, which puts the
 * scene's name in front, while updates and offered input go into public counters that a test reads
 * directly. The nested view draws the scene's colour and reports input back to its scene.
 */
#include "tests/support/ProbeScene.h"

#include <GLES/gl.h>

#include "engine/core/EventData.h"
#include "engine/screen/ScreenManager.h"

namespace testsupport {

std::vector<std::string> SceneLog::With(const std::string& text) const {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) out.push_back(line);
    return out;
}

ProbeScene::ProbeScene(SceneLog* log, const std::string& name, std::uint32_t rgba)
    : m_log(log), m_name(name), m_rgba(rgba), m_view(*this) {
    m_view.SetScreen(mw::ScreenManager::Get());
}

// Writes to the log a last time, so the log must outlive the scene.
ProbeScene::~ProbeScene() { Note("deleted"); }

void ProbeScene::Note(const std::string& call) {
    if (m_log) m_log->Add(m_name + " " + call);
}

void ProbeScene::Update(std::uint32_t ms) {
    ++updates;
    lastMs = ms;
}

void ProbeScene::Enter() { Note("Enter"); }

void ProbeScene::Leave() { Note("Leave"); }

void ProbeScene::Play() {
    // Logged before the callback, so lines that onPlay adds come after this one.
    Note("Play");
    if (onPlay) onPlay();
}

void ProbeScene::Pause() {
    Scene::Pause();
    Note("Pause");
}

void ProbeScene::Resume() {
    Scene::Resume();
    Note("Resume");
}

void ProbeScene::LockInput() {
    Scene::LockInput();
    Note("LockInput");
}

void ProbeScene::UnlockInput() {
    Scene::UnlockInput();
    Note("UnlockInput");
}

void ProbeScene::Finish() { FireEvent(mw::EventData()); }

void ProbeScene::View::Draw() {
    const GLshort w = static_cast<GLshort>(m_Size.x.ToInt());
    const GLshort h = static_cast<GLshort>(m_Size.y.ToInt());
    // Corners in strip order: top and bottom edges, two triangles sharing a diagonal.
    const GLshort quad[] = {0, 0, w, 0, 0, h, w, h};
    const std::uint32_t c = m_scene.m_rgba;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_SHORT, 0, quad);
    // The colour is 0xRRGGBBAA: 0xFF8000FF gives 255, 128, 0, 255.
    glColor4ub(static_cast<GLubyte>(c >> 24), static_cast<GLubyte>(c >> 16), static_cast<GLubyte>(c >> 8),
               static_cast<GLubyte>(c));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

bool ProbeScene::View::HandleInput() {
    if (m_scene.IsInputLocked()) ++m_scene.inputsWhileLocked;
    else ++m_scene.inputs;
    return m_scene.consumeInput;
}

} // namespace testsupport
