#pragma once

// Registers "UserProfile", "CollectionOfBoardPapers", "Year" and "Paper" with the AMF serialiser,
// so that stored files read them back as their types. Safe to call more than once.
void registerClassAliases();
