#include "common/ibge.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/ordenacao.h"
#include "common/texto.h"
#include "common/valores.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr qsizetype TamanhoRegistro = 76;
constexpr int TamanhoNome = 60;
constexpr int TamanhoCodigo = 8;
constexpr qsizetype PosicaoCodigo = 61;
constexpr qsizetype PosicaoUF = 70;

struct Cidade {
    QString nome;
    QString codigo;
    int uf = 0;
};

// The table read whole: a few hundred kilobytes, read once per lookup.
class TabelaIBGE {
public:
    explicit TabelaIBGE(QByteArray dados) : dados_(std::move(dados)) {}
    qsizetype quantidade() const { return dados_.size() / TamanhoRegistro; }

    Cidade cidade(qsizetype indice) const {
        const char* r = dados_.constData() + indice * TamanhoRegistro;
        const auto byte = [r](qsizetype i) { return static_cast<unsigned char>(r[i]); };
        Cidade c;
        c.nome = Codec::deWin1252(QByteArrayView(r + 1, qMin<int>(byte(0), TamanhoNome)));
        c.codigo = Codec::deWin1252(
            QByteArrayView(r + PosicaoCodigo + 1, qMin<int>(byte(PosicaoCodigo), TamanhoCodigo)));
        c.uf = byte(PosicaoUF) | byte(PosicaoUF + 1) << 8;
        return c;
    }
    QString nome(qsizetype indice) const { return cidade(indice).nome; }

    // The first record of the run of equal names that holds indice.
    qsizetype inicioDaSequencia(qsizetype indice, const QString& nome) const {
        while (indice > 0 && this->nome(indice - 1) == nome) --indice;
        return indice;
    }

    // The first record with the name, by the same order the table is sorted in; -1 when absent.
    qsizetype procure(const QString& nome) const {
        const qsizetype n = quantidade();
        if (n == 0) return -1;
        if (this->nome(0) == nome) return 0;
        if (this->nome(n - 1) == nome) return inicioDaSequencia(n - 1, nome);
        if (n <= 9) {
            for (qsizetype i = 0; i < n; ++i)
                if (this->nome(i) == nome) return i;
            return -1;
        }
        qsizetype inicio = 0, fim = n - 1;
        while (inicio <= fim) {
            const qsizetype meio = inicio + (fim - inicio) / 2;
            const QString nomeMeio = this->nome(meio);
            if (nomeMeio == nome) return inicioDaSequencia(meio, nome);
            if (ComparaTextos(nomeMeio, nome) < 0) inicio = meio + 1;
            else fim = meio - 1;
        }
        return -1;
    }

private:
    QByteArray dados_;
};

// The table ships beside the program; a station may keep its own copy in its folder.
QString pastaTabelaIBGE() {
    QStringList pastas{frmMain().PastaPrograma, QDir::currentPath()};
    if (QCoreApplication::instance()) pastas.insert(1, QCoreApplication::applicationDirPath());
    for (const QString& pasta : pastas)
        if (!pasta.isEmpty() && QFileInfo::exists(encontreArquivo(pasta, QStringLiteral("IBGE.DAT"))))
            return pasta;
    return frmMain().PastaPrograma.isEmpty() ? QDir::currentPath() : frmMain().PastaPrograma;
}

}  // namespace

int ReturnCodigoIBGE_Municipio(const QString& cidade, const QString& uf, bool mostrarMensagens) {
    // Capitals first: the accent remover leaves some small accented letters (ê) as they are.
    const QString nome = UpperCaseSemAcentos(UpperCaseAcentuado(TireEspacos(cidade)));
    const QString pasta = pastaTabelaIBGE();
    QFile arquivo(encontreArquivo(pasta, QStringLiteral("IBGE.DAT")));
    if (!arquivo.exists()) {
        if (mostrarMensagens)
            MostreMensagem(QStringLiteral("TABELA IBGE.DAT NÃO encontrada em \"%1\". Função NÃO executada!")
                               .arg(QDir::toNativeSeparators(pasta)));
        return 0;
    }
    const int codigoUF = ReturnCodigoIBGE_UF(uf);
    if (codigoUF == 0) {
        if (mostrarMensagens)
            MostreMensagem(QStringLiteral("Código da UF \"%1\" NÃO encontrado na tabela IBGE.DAT. "
                                          "Função NÃO executada!").arg(uf));
        return 0;
    }
    if (!arquivo.open(QIODevice::ReadOnly)) return 0;
    const QByteArray dados = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError) return 0;
    const TabelaIBGE tabela(dados);
    const qsizetype n = tabela.quantidade();

    const qsizetype primeiro = tabela.procure(nome);
    if (primeiro >= 0) {
        for (qsizetype i = primeiro; i < n; ++i) {
            const Cidade c = tabela.cidade(i);
            if (c.nome != nome) break;
            if (c.uf == codigoUF) return TextoToInteiro(c.codigo);
        }
    }
    // A table out of order still answers, only slower.
    for (qsizetype i = 0; i < n; ++i) {
        const Cidade c = tabela.cidade(i);
        if (c.nome == nome && c.uf == codigoUF) return TextoToInteiro(c.codigo);
    }
    // A long name given cut short still finds its city.
    if (nome.size() >= 20) {
        for (qsizetype i = 0; i < n; ++i) {
            const Cidade c = tabela.cidade(i);
            if (c.nome.startsWith(nome) && c.uf == codigoUF) return TextoToInteiro(c.codigo);
        }
    }
    return 0;
}
