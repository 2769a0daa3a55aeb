#include "printers/assinatura_ead.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "printers/impfiscal.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLibrary>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <cctype>
#include <fcntl.h>
#include <memory>

namespace {

constexpr unsigned long ExpoentePublico = 65537;
constexpr int DigitosAssinatura = 256;

struct LibereBN {
    void operator()(BIGNUM* b) const { BN_clear_free(b); }
};
struct LibereChave {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct LibereContexto {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
using BN = std::unique_ptr<BIGNUM, LibereBN>;
using Chave = std::unique_ptr<EVP_PKEY, LibereChave>;
using Contexto = std::unique_ptr<EVP_PKEY_CTX, LibereContexto>;

// A whole hexadecimal text as a number; null for anything else.
BN numeroHex(const QString& texto) {
    QByteArray hex = texto.trimmed().toLatin1();
    BIGNUM* b = nullptr;
    const int lidos = hex.isEmpty() ? 0 : BN_hex2bn(&b, hex.constData());
    hex.fill('\0');
    BN r(b);
    if (!r || lidos != texto.trimmed().size() || BN_is_zero(r.get())) return nullptr;
    return r;
}

// The RSA key of the modulus (and private exponent, when given).
Chave chaveRSA(const QString& moduloHex, const QString* expoentePrivadoHex) {
    BN n = numeroHex(moduloHex);
    BN e(BN_new());
    if (!n || !e || !BN_set_word(e.get(), ExpoentePublico)) return nullptr;
    BN d;
    if (expoentePrivadoHex) {
        d = numeroHex(*expoentePrivadoHex);
        if (!d) return nullptr;
    }
    std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> bld(OSSL_PARAM_BLD_new(), OSSL_PARAM_BLD_free);
    if (!bld || !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) ||
        !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) ||
        (d && !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_D, d.get())))
        return nullptr;
    std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> params(OSSL_PARAM_BLD_to_param(bld.get()),
                                                                         OSSL_PARAM_free);
    Contexto ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* chave = nullptr;
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0 ||
        EVP_PKEY_fromdata(ctx.get(), &chave, d ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY, params.get()) <= 0)
        return nullptr;
    return Chave(chave);
}

QByteArray md5(const QByteArray& conteudo) { return QCryptographicHash::hash(conteudo, QCryptographicHash::Md5); }

bool confere(const QByteArray& resumo, const QByteArray& assinatura, const QString& moduloHex) {
    Chave chave = chaveRSA(moduloHex, nullptr);
    if (!chave) return false;
    Contexto ctx(EVP_PKEY_CTX_new(chave.get(), nullptr));
    return ctx && EVP_PKEY_verify_init(ctx.get()) > 0 &&
           EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) > 0 &&
           EVP_PKEY_verify(ctx.get(), reinterpret_cast<const unsigned char*>(assinatura.constData()),
                           size_t(assinatura.size()), reinterpret_cast<const unsigned char*>(resumo.constData()),
                           size_t(resumo.size())) == 1;
}

// The optional pre-processing library of the program folder sees the file first; a library
// that does not load or lacks its routine is passed over.
void GereEADExterno(const QString& arquivo) {
    const QString biblioteca = encontreArquivo(frmMain().PastaPrograma, QStringLiteral("CHKEAD.BIN"));
    if (!QFile::exists(biblioteca)) return;
    QLibrary lib(biblioteca);
    if (lib.load()) {
        using Geracao = void (*)(const char*, int);
        if (auto geracao = reinterpret_cast<Geracao>(lib.resolve("GeracaoEAD"))) {
            const QByteArray caminhoArquivo = Codec::paraWin1252(arquivo);
            geracao(caminhoArquivo.constData(), 0);
        }
    }
    lib.unload();
}

// The bytes before a last line that is an EAD record ("EAD" and hexadecimal digits alone), or
// the whole content: a file signed again keeps one record.
QByteArray semRegistroEAD(const QByteArray& conteudo) {
    QByteArrayView corpo(conteudo);
    while (corpo.endsWith('\n') || corpo.endsWith('\r')) corpo.chop(1);
    const qsizetype inicio = corpo.lastIndexOf('\n') + 1;
    const QByteArrayView linha = corpo.sliced(inicio);
    if (!linha.startsWith("EAD") || linha.size() == 3) return conteudo;
    for (qsizetype i = 3; i < linha.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(linha[i]))) return conteudo;
    return conteudo.left(inicio);
}

}  // namespace

namespace {

// The record of a digest already taken.
QByteArray registroDoResumo(const QByteArray& resumo, const QString& moduloHex, const QString& expoentePrivadoHex) {
    Chave chave = chaveRSA(moduloHex, &expoentePrivadoHex);
    if (!chave) return {};
    Contexto ctx(EVP_PKEY_CTX_new(chave.get(), nullptr));
    size_t tamanho = 0;
    if (!ctx || EVP_PKEY_sign_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_sign(ctx.get(), nullptr, &tamanho, reinterpret_cast<const unsigned char*>(resumo.constData()),
                      size_t(resumo.size())) <= 0)
        return {};
    QByteArray assinatura(qsizetype(tamanho), '\0');
    if (EVP_PKEY_sign(ctx.get(), reinterpret_cast<unsigned char*>(assinatura.data()), &tamanho,
                      reinterpret_cast<const unsigned char*>(resumo.constData()), size_t(resumo.size())) <= 0)
        return {};
    assinatura.resize(qsizetype(tamanho));
    // A private exponent that is not the modulus's partner would sign what nobody can check.
    if (assinatura.toHex().size() != DigitosAssinatura || !confere(resumo, assinatura, moduloHex)) return {};
    return "EAD" + assinatura.toHex().toUpper();
}

}  // namespace

QByteArray RegistroEAD(const QByteArray& conteudo, const QString& moduloHex, const QString& expoentePrivadoHex) {
    return registroDoResumo(md5(conteudo), moduloHex, expoentePrivadoHex);
}

namespace {

// The record of the digest under the application's key; empty, after the operator is told, when
// the key cannot be used.
QByteArray registroAssinado(const QByteArray& resumo) {
    QByteArray registro = registroDoResumo(resumo, ChavePublicaAto1704(), ChavePrivadaAto1704());
    if (registro.isEmpty()) MostreMensagem(QStringLiteral("Falha ao manusear chave privada!"));
    return registro;
}

bool signatarioExterno() {
    return QFile::exists(encontreArquivo(frmMain().PastaPrograma, QStringLiteral("CHKEAD.BIN")));
}

// A key file an older signer may have left behind does not stay on the disk.
void removaChaveAntiga() {
    const QString chaveAntiga = encontreArquivo(frmMain().PastaTemp, QStringLiteral("mykey.pem"));
    if (QFile::exists(chaveAntiga)) QFile::remove(chaveAntiga);
}

// The content without an earlier record and with its record; empty, after the operator is told,
// when the key cannot be used.
QByteArray assinado(QByteArray conteudo) {
    conteudo = semRegistroEAD(conteudo);
    if (!conteudo.isEmpty() && !conteudo.endsWith('\n')) conteudo += "\r\n";
    const QByteArray resumo = md5(conteudo);
    const QByteArray registro = registroAssinado(resumo);
    if (registro.isEmpty()) return {};
    // Appended in place: a catalogue's file is not copied again for its last line.
    conteudo += registro;
    conteudo += "\r\n";
    return conteudo;
}

}  // namespace

bool AssineArquivoEAD(const QString& arquivo) {
    if (!QFile::exists(arquivo)) return false;
    GereEADExterno(arquivo);
    removaChaveAntiga();
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray conteudo = f.readAll();
    f.close();
    const QByteArray final_ = assinado(conteudo);
    return !final_.isEmpty() && SubstituaArquivo(arquivo, final_);
}

namespace {

FalhaArquivoAssinado graveAssinado(const QString& arquivo, QByteArray conteudo) {
    if (signatarioExterno()) {
        if (!SubstituaArquivo(arquivo, conteudo)) return FalhaArquivoAssinado::Gravacao;
        return AssineArquivoEAD(arquivo) ? FalhaArquivoAssinado::Nenhuma : FalhaArquivoAssinado::Assinatura;
    }
    removaChaveAntiga();
    conteudo = assinado(std::move(conteudo));
    if (conteudo.isEmpty()) return FalhaArquivoAssinado::Assinatura;
    return SubstituaArquivo(arquivo, conteudo) ? FalhaArquivoAssinado::Nenhuma : FalhaArquivoAssinado::Gravacao;
}

}  // namespace

FalhaArquivoAssinado GraveArquivoAssinadoEAD(const QString& arquivo, QByteArray conteudo) {
    return graveAssinado(arquivo, std::move(conteudo));
}

FalhaArquivoAssinado GraveLinhasAssinadasEAD(const QString& arquivo, QStringList linhas, bool assinar) {
    QByteArray bytes = LinhasEmBytes(linhas);
    linhas = QStringList();
    return GraveBytesAssinadosEAD(arquivo, std::move(bytes), assinar);
}

FalhaArquivoAssinado GraveBytesAssinadosEAD(const QString& arquivo, QByteArray bytes, bool assinar) {
    if (!assinar) return SubstituaArquivo(arquivo, bytes) ? FalhaArquivoAssinado::Nenhuma : FalhaArquivoAssinado::Gravacao;
    const FalhaArquivoAssinado falha = graveAssinado(arquivo, std::move(bytes));
    if (falha == FalhaArquivoAssinado::Assinatura) QFile::remove(arquivo);
    return falha;
}

EscritaAssinadaEAD::EscritaAssinadaEAD(QFile& destino, bool resumir)
    : destino_(destino), md5_(resumir ? std::make_unique<QCryptographicHash>(QCryptographicHash::Md5) : nullptr) {}

EscritaAssinadaEAD::~EscritaAssinadaEAD() {
    {
        std::lock_guard<std::mutex> t(trava_);
        fim_ = true;
    }
    mudou_.notify_all();
    if (escritor_.joinable()) escritor_.join();
}

void EscritaAssinadaEAD::escreva(QByteArrayView bytes) {
    if (falhou_ || bytes.isEmpty()) return;
    if (md5_) md5_->addData(bytes);
    if (destino_.write(bytes.data(), bytes.size()) != bytes.size()) {
        falhou_ = true;
        return;
    }
    escritos_ += bytes.size();
    ultimo_ = bytes.back();
    // The disk starts on what is written while the rest is made, so the final flush waits for
    // the tail alone.
    constexpr qint64 PassoGravacao = 8 << 20;
    if (escritos_ - iniciados_ >= PassoGravacao) {
        ::sync_file_range(destino_.handle(), iniciados_, escritos_ - iniciados_, SYNC_FILE_RANGE_WRITE);
        iniciados_ = escritos_;
    }
}

// Until every piece handed ahead is written; the writing thread's state is then this thread's.
void EscritaAssinadaEAD::espere() {
    std::unique_lock<std::mutex> t(trava_);
    mudou_.wait(t, [&] { return fila_.empty() && !ocupado_; });
}

void EscritaAssinadaEAD::escrevaAdiante() {
    std::unique_lock<std::mutex> t(trava_);
    for (;;) {
        mudou_.wait(t, [&] { return fim_ || !fila_.empty(); });
        if (fila_.empty()) return;
        QByteArray peca = std::move(fila_.front());
        fila_.pop_front();
        ocupado_ = true;
        t.unlock();
        escreva(peca);
        t.lock();
        ocupado_ = false;
        livres_.push_back(std::move(peca));
        mudou_.notify_all();
    }
}

bool EscritaAssinadaEAD::acrescente(QByteArrayView bytes) {
    espere();
    escreva(bytes);
    return !falhou_;
}

bool EscritaAssinadaEAD::acrescenteAdiante(QByteArray& peca) {
    // A few pieces in flight: enough to keep the hash busy, little memory.
    constexpr int Pecas = 4;
    const qsizetype tamanho = peca.size();
    std::unique_lock<std::mutex> t(trava_);
    if (!escritor_.joinable()) escritor_ = std::thread([this] { escrevaAdiante(); });
    fila_.push_back(std::move(peca));
    mudou_.notify_all();
    if (livres_.empty() && pecas_ < Pecas) {
        ++pecas_;
        t.unlock();
        peca = QByteArray(tamanho, Qt::Uninitialized);
        return !falhou_;
    }
    mudou_.wait(t, [&] { return !livres_.empty(); });
    peca = std::move(livres_.front());
    livres_.pop_front();
    t.unlock();
    peca.resize(tamanho);
    return !falhou_;
}

bool EscritaAssinadaEAD::falhou() {
    espere();
    return falhou_;
}

FalhaArquivoAssinado GraveEmPartesAssinadoEAD(const QString& arquivo,
                                              const std::function<bool(EscritaAssinadaEAD&)>& escreva) {
    const bool externo = signatarioExterno();
    if (!externo) removaChaveAntiga();
    bool semChave = false;
    const bool gravado = SubstituaArquivo(arquivo, [&](QFile& f) {
        EscritaAssinadaEAD escrita(f, !externo);
        if (!escreva(escrita) || escrita.falhou()) return false;
        if (externo) return true;
        if (escrita.escritos_ > 0 && escrita.ultimo_ != '\n' && !escrita.acrescente("\r\n")) return false;
        const QByteArray registro = registroAssinado(escrita.md5_->result());
        if (registro.isEmpty()) {
            semChave = true;
            return false;
        }
        return escrita.acrescente(registro + "\r\n");
    });
    if (semChave) {
        QFile::remove(arquivo);
        return FalhaArquivoAssinado::Assinatura;
    }
    if (!gravado) return FalhaArquivoAssinado::Gravacao;
    if (externo && !AssineArquivoEAD(arquivo)) {
        QFile::remove(arquivo);
        return FalhaArquivoAssinado::Assinatura;
    }
    return FalhaArquivoAssinado::Nenhuma;
}

bool VerifiqueArquivoEAD(const QString& arquivo, const QString& moduloHex) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QByteArray conteudo = f.readAll();
    while (conteudo.endsWith('\n') || conteudo.endsWith('\r')) conteudo.chop(1);
    const qsizetype inicio = conteudo.lastIndexOf('\n') + 1;
    const QByteArray linha = conteudo.mid(inicio);
    if (!linha.startsWith("EAD") || linha.size() != 3 + DigitosAssinatura) return false;
    const QByteArray hex = linha.mid(3);
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return confere(md5(conteudo.left(inicio)), QByteArray::fromHex(hex), moduloHex);
}
