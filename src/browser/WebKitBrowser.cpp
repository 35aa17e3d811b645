// Placeholder until the engine-backed control lands.
