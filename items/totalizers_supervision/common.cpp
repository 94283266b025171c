// The choice shape with a pre-edit list.
#include "items/totalizers_supervision/common.h"

#include "items/measurement/shapes.h"

namespace dd::supervision {

using namespace form;

// Of the choice, only validity, label and entries are used. The post-edit list always holds the
// update notice, whatever the choice's updateNotice says, and the pre-edit list holds `before`
// alone.
Ref<IHostVariable> choiceReadFirst(Var v, const measurement::Choice& choice, const char* before) {
    v.validity(choice.validity);
    v.classFlags({2});
    v.label(choice.label);
    v.readWrite();
    v.preEditActions({before});
    v.postEditActions({measurement::UpdateNotice});
    v.type(Enumerated{.entries = choice.entries});
    return v.done();
}

}  // namespace dd::supervision
