/*
 * Keeps a non-owning pointer to the services in use; setServices() must run before services()
 * does.
 */
#include "ui/Services.h"

#include <cassert>

namespace quillex::ui {
namespace {
Services* current = nullptr;
}

Services& services() {
    assert(current && "services used before start-up set them");
    return *current;
}

void setServices(Services* services) {
    current = services;
}

}  // namespace quillex::ui
