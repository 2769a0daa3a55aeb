#include "data/records/fim_rasgado.h"

#include "common/arquivo_substituto.h"
#include "common/arquivos.h"
#include "data/records/arquivo_registros.h"
#include "data/records/campos.h"

#include <QFile>

#include <vector>

namespace {

// The file as it is now, copied whole beside it and on the disk.
bool guardeCopia(const QString& arquivo, const QString& copia, QString& erro) {
    QFile origem(arquivo);
    if (!origem.open(QIODevice::ReadOnly)) {
        erro = origem.errorString();
        return false;
    }
    return SubstituaArquivo(
        copia,
        [&origem](QFile& destino) {
            for (;;) {
                const QByteArray bloco = origem.read(1 << 20);
                if (bloco.isEmpty()) return origem.atEnd() && origem.error() == QFileDevice::NoError;
                if (destino.write(bloco) != bloco.size()) return false;
            }
        },
        &erro);
}

// A reader's look: a file that looks sound is not held for a change at all (a start-up looks at
// every till's files while other tills read them).
bool pareceRasgado(const QString& arquivo, int tamanhoRegistro, RegistroValido valido) {
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    auto a = abraArquivoRegistros(arquivo, tamanhoRegistro, ModoAbertura::Leitura, &falha);
    if (!a) return falha != FalhaAbertura::Ausente;
    const int64_t n = a->quantidade();
    const qint64 tamanho = QFile(arquivo).size();
    if (n < 0 || tamanho != n * tamanhoRegistro) return true;
    if (n == 0 || !valido) return false;
    std::vector<char> registro(static_cast<size_t>(tamanhoRegistro));
    return !a->posicione(n - 1) || !a->leia(registro.data()) || !valido(registro.data());
}

}  // namespace

FimRasgado ApareFimRasgado(const QString& arquivo, int tamanhoRegistro, RegistroValido valido,
                           const std::function<bool(const FimRasgado&)>& antesDoCorte) {
    FimRasgado r;
    if (tamanhoRegistro <= 0) {
        r.erro = QStringLiteral("tamanho de registro inválido");
        return r;
    }
    if (!pareceRasgado(arquivo, tamanhoRegistro, valido)) return r;
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    auto a = abraArquivoRegistros(arquivo, tamanhoRegistro, ModoAbertura::Mudanca, &falha);
    if (!a) {
        if (falha != FalhaAbertura::Ausente) r.erro = QStringLiteral("o arquivo não pôde ser aberto");
        return r;
    }
    // Held alone from the look to the cut: no other till writes a record in between.
    if (!a->tomeParaMudanca()) {
        r.erro = QStringLiteral("o arquivo está em uso por outra estação");
        return r;
    }
    const int64_t inteiros = a->quantidade();
    const qint64 tamanho = QFile(arquivo).size();
    if (inteiros < 0 || tamanho < 0) {
        r.erro = QStringLiteral("o tamanho do arquivo não pôde ser lido");
        return r;
    }
    r.bytesAlem = tamanho - inteiros * tamanhoRegistro;
    std::vector<char> registro(static_cast<size_t>(tamanhoRegistro));
    int64_t manter = inteiros;
    if (inteiros > 0) {
        if (!a->posicione(inteiros - 1) || !a->leia(registro.data())) {
            r.erro = QStringLiteral("o último registro não pôde ser lido");
            return r;
        }
        if (valido && !valido(registro.data())) {
            r.ultimoInvalido = true;
            --manter;
        }
    }
    r.registros = manter;
    r.rasgado = r.bytesAlem > 0 || r.ultimoInvalido;
    if (manter > 0) {
        if (manter != inteiros && (!a->posicione(manter - 1) || !a->leia(registro.data()))) {
            r.erro = QStringLiteral("o último registro não pôde ser lido");
            return r;
        }
        r.ultimaChave = bytesRegistro::leia<int32_t>(registro.data());
    }
    if (!r.rasgado) return r;
    r.copia = NomeComSufixoLivre(arquivo);
    if (r.copia.isEmpty()) {
        r.erro = QStringLiteral("não há nome livre para guardar a cópia do arquivo");
        return r;
    }
    if (!guardeCopia(arquivo, r.copia, r.erro)) {
        r.erro = QStringLiteral("a cópia do arquivo não pôde ser guardada: ") + r.erro;
        r.copia.clear();
        return r;
    }
    if (antesDoCorte && !antesDoCorte(r)) {
        r.erro = QStringLiteral("a nota do que o corte tira não pôde ser gravada");
        return r;
    }
    if (!a->trunque(manter) || !a->sincronize()) r.erro = QStringLiteral("o arquivo não pôde ser cortado no disco");
    return r;
}
