#pragma once

class AgentCharacter;

// What the desktop agent's characters say about waiting work. The routines only queue the
// requests; the character plays them on its own, behind those still playing.
namespace MainAnnouncements {
// "Bonzi": pending ward requests.
void pendingRequest(AgentCharacter &bonzi);
// "merlin": discharge notices.
void dischargeNotice(AgentCharacter &merlin);
} // namespace MainAnnouncements
