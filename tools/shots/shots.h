#pragma once
// Screenshot definitions: each names a picture (<Scene>[-state]) and sets up the harness;
// the runner saves the window afterwards, once in English and once in Japanese.

#include <functional>
#include <map>
#include <set>
#include <string>

#include "harness.h"

namespace nbshots {

using ShotFn = std::function<void(nbtest::Harness&)>;
bool add(const std::string& name, ShotFn fn);
// Every state of the tour by picture name, the plain scenes included.
std::map<std::string, ShotFn> tour();
// The states that install a platform with an ad network (a phone's) for their picture; the
// rest show what the desktop shows.
bool addWithAdNetwork(const std::string& name, ShotFn fn);
std::set<std::string> statesWithAdNetwork();

}  // namespace nbshots

#define NB_SHOT_CONCAT2(a, b) a##b
#define NB_SHOT_CONCAT(a, b) NB_SHOT_CONCAT2(a, b)
#define NB_SHOT(name, fn) \
    static const bool NB_SHOT_CONCAT(nb_shot_reg_, __LINE__) = ::nbshots::add(name, fn)
#define NB_SHOT_WITH_AD_NETWORK(name, fn) \
    static const bool NB_SHOT_CONCAT(nb_shot_reg_, __LINE__) = ::nbshots::addWithAdNetwork(name, fn)
