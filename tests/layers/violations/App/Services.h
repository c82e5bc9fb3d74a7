#pragma once
// A model's service reaches QML through the composition root's one-line wrapper.
ORVO_SERVICE_SINGLETON(Ledger, Books)
