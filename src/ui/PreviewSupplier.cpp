// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PreviewSupplier.h"

namespace quillex::ui {

// Hands out the one notifier that senders and listeners share, created on first call.
PreviewNotifier& PreviewNotifier::instance() {
    static PreviewNotifier notifier;
    return notifier;
}

}  // namespace quillex::ui
