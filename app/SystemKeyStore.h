#pragma once

#include "store/DatabaseKey.h"

namespace quillora::app {

// The writer's own database key in the system keyring (QtKeychain). Built
// without QtKeychain, there is no keyring: nothing is read, nothing kept.
class SystemKeyStore : public store::KeyStore {
public:
    std::optional<QString> read() override;
    bool write(const QString& key, QString* error) override;
};

}  // namespace quillora::app
