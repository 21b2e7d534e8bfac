// LoadCursor and SetCursor: the shapes are passed on to the backend.
#include "platform/user/cursor.h"

#include "platform/ui/backend.h"

struct CursorObject {
    CursorShape shape;
};

namespace {
const CursorObject arrowCursor{CursorShape::Arrow};
const CursorObject waitCursor{CursorShape::Wait};
// Never null: it starts as the arrow and SetCursor turns null into the arrow, so its shape can be
// read without a test.
HCURSOR currentCursor = &arrowCursor;
} // namespace

HCURSOR LoadCursor(UINT, CursorId id) {
    switch (id) {
    case IDC_ARROW:
        return &arrowCursor;
    case IDC_WAIT:
        return &waitCursor;
    }
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = currentCursor;
    currentCursor = cursor != nullptr ? cursor : &arrowCursor;
    // Without a backend the cursor is still recorded and returned by the next call.
    if (UiBackend* backend = ActiveUiBackend())
        backend->SetCursor(currentCursor->shape);
    return previous;
}
