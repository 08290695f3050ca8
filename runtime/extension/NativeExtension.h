/*
 * The runtime's native-extension interface: what a native extension library sees of the
 * runtime. Plain C so that a native library can be written in C, C++ or Objective-C.
 *
 * Object handles (FREObject) name runtime values. They are valid only during the native
 * function call that received or created them; the runtime converts the function's result back
 * into a runtime value when the function returns. Every function here must be called on the
 * runtime's main thread (inside a native function call, for the object functions), except
 * FREDispatchStatusEventAsync, which may be called from any thread.
 */
#ifndef BMX_RUNTIME_EXTENSION_NATIVEEXTENSION_H
#define BMX_RUNTIME_EXTENSION_NATIVEEXTENSION_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum FREResult {
    FRE_OK = 0,
    FRE_NO_SUCH_NAME = 1,     /* no such property, class or function */
    FRE_INVALID_OBJECT = 2,   /* the handle names no live object */
    FRE_TYPE_MISMATCH = 3,    /* the object is not of the type asked for */
    FRE_SCRIPT_ERROR = 4,     /* the runtime raised an error while doing the work */
    FRE_INVALID_ARGUMENT = 5, /* a null pointer, or a context that has been disposed */
    FRE_READ_ONLY = 6,        /* the property cannot be written */
    FRE_WRONG_THREAD = 7,     /* called off the main thread or outside a native call */
    FRE_ILLEGAL_STATE = 8,    /* the object cannot do this now */
    FRE_INSUFFICIENT_MEMORY = 9
} FREResult;

/* A runtime value seen from native code; NULL is the runtime's null. */
typedef void* FREObject;
/* One extension context, as the runtime hands it to the context initializer. */
typedef void* FREContext;

/* A native function: (context, function data, argument count, arguments) -> result or NULL. */
typedef FREObject (*FREFunction)(FREContext ctx, void* functionData, uint32_t argc,
                                 FREObject argv[]);

/* One entry of a context's function table. */
typedef struct FRENamedFunction {
    const uint8_t* name; /* NUL-terminated UTF-8 */
    void* functionData;
    FREFunction function;
} FRENamedFunction;

/* Called once per context: answers the function table, which must outlive the context. */
typedef void (*FREContextInitializer)(void* extensionData, const uint8_t* contextType,
                                      FREContext ctx, uint32_t* functionCount,
                                      const FRENamedFunction** functions);
typedef void (*FREContextFinalizer)(FREContext ctx);

/* Called once per runtime, before the runtime makes the first context of the extension; the
 * data it sets is handed to every context initializer of that runtime and to the finalizer,
 * which runs when the runtime ends (after its contexts' finalizers). */
typedef void (*FREInitializer)(void** extensionDataToSet,
                               FREContextInitializer* contextInitializerToSet,
                               FREContextFinalizer* contextFinalizerToSet);
typedef void (*FREFinalizer)(void* extensionData);

/*
 * Makes an extension known to the runtime under its identifier. A native library calls this
 * from a static initializer (see FRE_REGISTER_EXTENSION in C++). Returns FRE_INVALID_ARGUMENT
 * for a null identifier or initializer, FRE_ILLEGAL_STATE when the identifier is taken.
 */
FREResult FRERegisterExtension(const char* identifier, FREInitializer initializer,
                               FREFinalizer finalizer);

/* Reading values. Strings stay valid until the native call returns. */
FREResult FREGetObjectAsUTF8(FREObject object, uint32_t* length, const uint8_t** value);
FREResult FREGetObjectAsInt32(FREObject object, int32_t* value);
FREResult FREGetObjectAsUint32(FREObject object, uint32_t* value);
FREResult FREGetObjectAsDouble(FREObject object, double* value);
FREResult FREGetObjectAsBool(FREObject object, uint32_t* value);

/* Making values. */
FREResult FRENewObjectFromUTF8(uint32_t length, const uint8_t* value, FREObject* object);
FREResult FRENewObjectFromInt32(int32_t value, FREObject* object);
FREResult FRENewObjectFromUint32(uint32_t value, FREObject* object);
FREResult FRENewObjectFromDouble(double value, FREObject* object);
FREResult FRENewObjectFromBool(uint32_t value, FREObject* object);
/* Constructs an instance of the named class (full name, e.g. "pkg.Class" or
 * "Vector.<pkg.Class>") with the given constructor arguments. */
FREResult FRENewObject(const uint8_t* className, uint32_t argc, FREObject argv[], FREObject* object,
                       FREObject* thrownException);

/* Properties and arrays. */
FREResult FREGetObjectProperty(FREObject object, const uint8_t* propertyName,
                               FREObject* propertyValue, FREObject* thrownException);
FREResult FRESetObjectProperty(FREObject object, const uint8_t* propertyName,
                               FREObject propertyValue, FREObject* thrownException);
FREResult FREGetArrayLength(FREObject arrayOrVector, uint32_t* length);
FREResult FRESetArrayLength(FREObject arrayOrVector, uint32_t length);
FREResult FREGetArrayElementAt(FREObject arrayOrVector, uint32_t index, FREObject* value);
FREResult FRESetArrayElementAt(FREObject arrayOrVector, uint32_t index, FREObject value);

/* Queues a StatusEvent (code, level) for the context; delivered on the main thread at the next
 * frame tick, in sending order. Callable from any thread. */
FREResult FREDispatchStatusEventAsync(FREContext ctx, const uint8_t* code, const uint8_t* level);

/* What the native side keeps with one context: set it in the context initializer, read it until
 * the context finalizer returns. FRE_INVALID_ARGUMENT for a context that is not open. */
FREResult FRESetContextNativeData(FREContext ctx, void* nativeData);
FREResult FREGetContextNativeData(FREContext ctx, void** nativeData);

#ifdef __cplusplus
}

/* Registers an extension from a static initializer of the native library. The object file that
 * holds it must be linked into the program (a static library member nobody references is not). */
#define FRE_REGISTER_EXTENSION(identifier, initializer, finalizer) \
    static const int freRegistration_##initializer =               \
        (FRERegisterExtension((identifier), (initializer), (finalizer)), 0)
#endif

#endif /* BMX_RUNTIME_EXTENSION_NATIVEEXTENSION_H */
