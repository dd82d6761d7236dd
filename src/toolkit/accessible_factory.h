#pragma once

#include <QAccessible>

namespace sorinda {

// Installs a factory of accessible interfaces once, however many widgets ask for it;
// Qt asks every installed factory about each object until one answers.
template <QAccessible::InterfaceFactory Factory>
void InstallAccessibleFactory()
{
    static const bool installed = (QAccessible::installFactory(Factory), true);
    static_cast<void>(installed);
}

}  // namespace sorinda
