// Export macro of the platform layer library (zlvplatform).
#pragma once

#if defined(ZLV_PLATFORM_BUILDING)
#define ZLV_PLATFORM_API __attribute__((visibility("default")))
#else
#define ZLV_PLATFORM_API
#endif
