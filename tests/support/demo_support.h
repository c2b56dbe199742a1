#pragma once

namespace tillora::testing {

class FakeBackend;

// Registers the demo shop's support desk: two tickets (one answered by support and unread, one
// resolved), new tickets, replies, closing, photo uploads (kept in memory) and the attachments
// switch (on). Every call needs a demo token.
void seedDemoSupport(FakeBackend &backend);

} // namespace tillora::testing
