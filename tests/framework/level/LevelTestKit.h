#ifndef TESTS_FRAMEWORK_LEVEL_LEVELTESTKIT_H
#define TESTS_FRAMEWORK_LEVEL_LEVELTESTKIT_H

#include <cstdint>
#include <map>
#include <sstream>
#include <string>

#include "engine/agent/AgentEngine.h"
#include "engine/agent/AgentEntry.h"
#include "engine/agent/AgentFactory.h"
#include "engine/agent/AgentFactoryManager.h"
#include "engine/agent/AttributeList.h"
#include "engine/core/HashString.h"
#include "engine/scene/AgentContext.h"
#include "engine/scene/ContextPool.h"
#include "engine/scene/Scene.h"
#include "engine/screen/Screen.h"
#include "engine/screen/Window.h"
#include "framework/level/PlatformerCharacter.h"

namespace leveltest {

// Every prop ever made gets a serial; deletions are counted per serial, so a test can
// check that each was deleted exactly once.
struct Ledger {
    int made = 0;
    std::map<int, int> deleted;
    std::map<int, int> deinitialised;
    bool AllDeletedOnce() const {
        if (static_cast<int>(deleted.size()) != made) return false;
        for (const auto& d : deleted) {
            if (d.second != 1) return false;
        }
        return true;
    }
};

// A platformer character without an animation: an entity with a position, a guard flag,
// and a script it can run in Update.
class Prop : public mwfw::PlatformerCharacter {
public:
    Prop(mw::ContextPool& pool, Ledger& ledger)
        : mwfw::PlatformerCharacter(pool, nullptr), m_ledger(ledger), m_serial(++ledger.made) {
        SetGravityOff(true);
    }
    ~Prop() override { ++m_ledger.deleted[m_serial]; }
    void Deinit() override {
        ++m_ledger.deinitialised[m_serial];
        mwfw::PlatformerCharacter::Deinit();
    }
    void Update(std::uint32_t ms) override {
        ++updates;
        mwfw::PlatformerCharacter::Update(ms);
        if (destroyOnUpdate) Destroy();
    }
    void PrePhysics() override {
        ++prePhysics;
        mwfw::PlatformerCharacter::PrePhysics();
    }
    int Serial() const { return m_serial; }
    int updates = 0;
    int prePhysics = 0;
    bool destroyOnUpdate = false;

private:
    Ledger& m_ledger;
    int m_serial;
};

class PropFactory : public mw::AgentFactory {
public:
    explicit PropFactory(Ledger& ledger, const char* kind = "Prop") : m_ledger(ledger), m_id(mw::HashString(kind)) {}
    mw::Agent* CreateAgent(mw::AgentEntry* entry, const mw::AgentStyle* style,
                           const mw::AttributeList& attributes) override {
        mw::ContextPool* pool = GetEntryPool(entry);
        if (!pool) return nullptr;
        Prop* prop = new Prop(*pool, m_ledger);
        prop->SetPosition(entry->position);
        Finish(prop, entry, style, attributes, true);
        return prop;
    }
    std::uint32_t GetElementTypeId() const override { return m_id; }

private:
    Ledger& m_ledger;
    std::uint32_t m_id;
};

// A scene with only what arenas need: a context pool with an agent engine, the factory
// manager, and one view on a screen of the given size (0: no screen).
class ArenaScene : public mw::Scene {
public:
    explicit ArenaScene(std::uint16_t width = 480, std::uint16_t height = 272)
        : m_screen(0, width, height, width, height), m_agentContext(&engine) {
        pool.m_pScene = this;
        pool.m_pAgentContext = &m_agentContext;
        if (width) m_view.SetScreen(&m_screen);
    }
    mw::ContextPool* GetContextPool() override { return &pool; }
    mw::AgentFactoryManager* GetAgentFactoryManagerPtr() override { return &factories; }
    std::uint32_t GetNumViews() override { return 1; }
    mw::Window* GetView(std::uint32_t) override { return &m_view; }

    mw::ContextPool pool;
    mw::AgentFactoryManager factories;
    mw::AgentEngine engine;

private:
    class View : public mw::Window {
    public:
        void Draw() override {}
    };
    mw::Screen m_screen;
    View m_view;
    mw::AgentContext m_agentContext;
};

inline std::istringstream Stream(const std::string& text) { return std::istringstream(text); }

} // namespace leveltest

#endif
