/*
 * Holds the one notifier, created on first use, that callers share.
 */
#include "ui/PreviewSupplier.h"

namespace quillex::ui {

PreviewNotifier& PreviewNotifier::instance() {
    static PreviewNotifier notifier;
    return notifier;
}

}  // namespace quillex::ui
