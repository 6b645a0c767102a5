#include "actors/actor_hooks.h"

TActorHooks ActorHooks;
