#pragma once
// The EAD record that closes every file handed to the tax authority: the MD5 digest of the
// file's bytes, signed with the application's RSA key (PKCS #1 type 1 padding of the bare
// digest), written as the file's last line "EAD" followed by the signature in 256 upper-case
// hexadecimal digits. The key pair is the one of the Ato COTEPE 17/04 file (ChavePublicaAto1704,
// ChavePrivadaAto1704); the public exponent is 65537. The private key never leaves the process:
// it is not written to disk, logged or shown.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QCryptographicHash;
class QFile;

// Appends the record to the complete file (the whole file replaced in one rename). False for a
// missing file, silently; false after "Falha ao manusear chave privada!" when the key cannot
// be used or does not match the public modulus. A file that already ends with a record has that
// record replaced, so a file signed again still ends in one record.
bool AssineArquivoEAD(const QString& arquivo);

// The file replaced by these bytes and their record in one synced write, as writing them and
// AssineArquivoEAD would leave it, without reading the file back (a catalogue's file is tens of
// megabytes). With the external signer present the bytes are written first and signed as before.
enum class FalhaArquivoAssinado { Nenhuma, Gravacao, Assinatura };
FalhaArquivoAssinado GraveArquivoAssinadoEAD(const QString& arquivo, QByteArray conteudo);

// A legal file of lines (as SaveFileFromStringList writes them) replaced with its record in the
// same write, or without one when not signed. A signature that fails leaves no file of the name:
// an unsigned file is never handed on as a signed one. Lines handed over (moved) are let go before
// the write.
FalhaArquivoAssinado GraveLinhasAssinadasEAD(const QString& arquivo, QStringList linhas, bool assinar = true);
// The same for lines already made as those bytes (a catalogue's file, built as bytes, never as a
// text per line).
FalhaArquivoAssinado GraveBytesAssinadosEAD(const QString& arquivo, QByteArray bytes, bool assinar = true);

// A signed file written as its bytes are made, for a file too large to assemble first: each piece
// is hashed and written as it comes and the record follows the last, all inside the one synced
// replacement of the file. The bytes are a file being made, never one that already ends in a record.
class EscritaAssinadaEAD {
public:
    ~EscritaAssinadaEAD();
    // These bytes next, after every piece handed ahead; false, and every later piece refused, once
    // the disk has refused one.
    bool acrescente(QByteArrayView bytes);
    // A piece hashed and written on the write's own thread while the caller makes the next; peca
    // comes back as a buffer to fill (its size kept). False once the disk has refused a piece.
    bool acrescenteAdiante(QByteArray& peca);
    // After every piece handed ahead.
    bool falhou();

private:
    friend FalhaArquivoAssinado GraveEmPartesAssinadoEAD(const QString&, const std::function<bool(EscritaAssinadaEAD&)>&);
    EscritaAssinadaEAD(QFile& destino, bool resumir);
    void escreva(QByteArrayView bytes);
    void espere();
    void escrevaAdiante();
    QFile& destino_;
    std::unique_ptr<QCryptographicHash> md5_;  // none when the external signer signs the file
    qint64 escritos_ = 0, iniciados_ = 0;
    char ultimo_ = '\n';
    std::atomic<bool> falhou_ = false;
    // The pieces handed ahead, in their order, and the buffers they leave for the next.
    std::mutex trava_;
    std::condition_variable mudou_;
    std::deque<QByteArray> fila_, livres_;
    int pecas_ = 0;
    bool ocupado_ = false, fim_ = false;
    std::thread escritor_;
};

// The file replaced by what escreva hands on and its record, as GraveBytesAssinadosEAD would leave
// those bytes. escreva answering false (its bytes could not be made) leaves the file as it was and
// gives Gravacao; a signature that fails leaves no file of the name.
FalhaArquivoAssinado GraveEmPartesAssinadoEAD(const QString& arquivo,
                                              const std::function<bool(EscritaAssinadaEAD&)>& escreva);

// The record for these bytes under the key pair (hexadecimal modulus and private exponent);
// empty when the key cannot be used or the signature does not check against the modulus.
QByteArray RegistroEAD(const QByteArray& conteudo, const QString& moduloHex, const QString& expoentePrivadoHex);

// The file's last line is an EAD record whose signature, checked with the public modulus,
// carries the MD5 of every byte before that line.
bool VerifiqueArquivoEAD(const QString& arquivo, const QString& moduloHex);
