#pragma once

#include "store/DatabaseKey.h"

namespace quillora::testsupport {

// A keyring kept in memory, so no test touches the writer's real one.
class MemoryKeyStore : public store::KeyStore {
public:
    std::optional<QString> key;
    bool available = true;  // false: behaves as a system without a keyring
    int reads = 0;

    std::optional<QString> read() override
    {
        ++reads;
        return available ? key : std::nullopt;
    }
    bool write(const QString& newKey, QString* error) override
    {
        if (!available) {
            *error = QStringLiteral("no keyring");
            return false;
        }
        key = newKey;
        return true;
    }
};

}  // namespace quillora::testsupport
