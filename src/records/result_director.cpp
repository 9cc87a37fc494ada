#include "records/result_director.h"

namespace nb {

void ResultDirector::start() {}
void ResultDirector::update(float) {}

namespace {
void setupResultScene(Scene& s) { s.find("ResultDirector").addComponent<ResultDirector>(); }
NB_REGISTER_SCENE("ResultScene", setupResultScene);
}  // namespace

}  // namespace nb
