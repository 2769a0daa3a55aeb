#include "common/senha_protegida.h"

#include "common/codec.h"
#include "common/texto.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"

#include <atomic>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

std::atomic<int> iteracoesNovas{IteracoesSenhaProtegidaPadrao};

QByteArray derive(const QString& senha, const QByteArray& sal, int iteracoes) {
    const QByteArray bytes = Codec::paraWin1252(senha);
    QByteArray resumo(TamanhoResumoSenha, '\0');
    if (PKCS5_PBKDF2_HMAC(bytes.constData(), int(bytes.size()),
                          reinterpret_cast<const unsigned char*>(sal.constData()), int(sal.size()),
                          iteracoes, EVP_sha256(), int(resumo.size()),
                          reinterpret_cast<unsigned char*>(resumo.data())) != 1)
        return {};
    return resumo;
}

}  // namespace

int IteracoesSenhaProtegida() { return iteracoesNovas.load(); }

void DefinaIteracoesSenhaProtegida(int iteracoes) {
    if (iteracoes > 0) iteracoesNovas.store(iteracoes);
}

SenhaProtegida ProtejaSenha(const QString& senha, int iteracoes) {
    SenhaProtegida p;
    if (senha.isEmpty() || iteracoes <= 0) return p;
    QByteArray sal(TamanhoSalSenha, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(sal.data()), int(sal.size())) != 1) return p;
    QByteArray resumo = derive(senha, sal, iteracoes);
    if (resumo.isEmpty()) return p;
    p.iteracoes = iteracoes;
    p.sal = sal;
    p.resumo = resumo;
    return p;
}

bool SenhaConfere(const SenhaProtegida& protegida, const QString& digitada) {
    if (protegida.vazia() || digitada.isEmpty()) return false;
    const QByteArray resumo = derive(digitada, protegida.sal, protegida.iteracoes);
    return resumo.size() == protegida.resumo.size() &&
           CRYPTO_memcmp(resumo.constData(), protegida.resumo.constData(), size_t(resumo.size())) == 0;
}

bool SenhaConfereFormaAntiga(const QString& armazenada, const QString& digitada) {
    namespace K = ConstantesVerificacao;
    const QString guardada = TireEspacosDireita(armazenada);
    if (guardada.isEmpty() || digitada.isEmpty()) return false;
    return QString::number(ReturnCodigoSenha(digitada)) == guardada ||
           ReturnHashSenha(digitada, QChar(K::SenhaFuncionarioIgnorado), K::SenhaFuncionarioDivisor) ==
               guardada;
}
