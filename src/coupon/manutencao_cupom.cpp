#include "coupon/manutencao_cupom.h"

#include "common/arquivo_substituto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "coupon/cupom_registros.h"
#include "data/records/arquivo_registros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include <unistd.h>

namespace {

struct Reescrita {
    QString arquivo, temporario;
    QString titulo, erroGravacao, resultado;
};

// Copies the sound records into the temporary file; true when the copy holds records and may take
// the file's place. The counts go to the operator in any case but a failed start.
template <class L>
bool copieIntegros(const Reescrita& r, const std::function<bool(const Registro<L>&)>& integro) {
    EstadoMain& e = frmMain();
    auto origem = abraArquivoRegistros(r.arquivo, Registro<L>::Tamanho, ModoAbertura::Leitura);
    QFile::remove(r.temporario);
    auto destino = origem ? acessoArquivosRegistro().crieNovo(r.temporario, Registro<L>::Tamanho) : nullptr;
    if (!origem || !destino) {
        MostreErro(QStringLiteral("Não foi possível abrir ") + r.arquivo + QStringLiteral(" e criar ") + r.temporario +
                   QStringLiteral(". Nada foi alterado."));
        return false;
    }
    const int64_t total = origem->quantidade();
    int64_t perdidos = 0, invalidos = 0;
    bool completa = total >= 0;
    e.ProcessandoAbrir(r.titulo + QStringLiteral("\rESTE PROCESSO NÃO DEVE SER INTERROMPIDO!"));
    for (int64_t i = 0; completa && i < total; ++i) {
        if (total > 0) e.ProcessandoProgresso(int(i * 100 / total));
        Registro<L> registro;
        if (!origem->posicione(i) || !origem->leia(registro.dados())) {
            ++perdidos;
            continue;
        }
        if (!integro(registro)) {
            ++invalidos;
            continue;
        }
        if (!destino->posicione(destino->quantidade()) || !destino->grave(registro.dados())) {
            MostreErro(r.erroGravacao);
            completa = false;
        }
    }
    e.ProcessandoFechar();
    const bool comRegistros = completa && destino->quantidade() > 0 && destino->sincronize();
    MostreInformacao(r.resultado + QStringLiteral("\r\rRegistros com erro de leitura (perdidos): ") +
                     QString::number(perdidos) + QStringLiteral("\rRegistros inválidos: ") + QString::number(invalidos));
    if (!comRegistros) QFile::remove(r.temporario);
    return comRegistros;
}

// The temporary copy takes the file's name in one rename: the file is never missing.
bool substitua(const QString& temporario, const QString& arquivo) {
    if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(arquivo).constData()) == 0) {
        SincronizePastaDoArquivo(arquivo);
        return true;
    }
    MostreErro(QStringLiteral("Não foi possível substituir ") + arquivo + QStringLiteral(" pela cópia ") + temporario +
               QStringLiteral("; a cópia foi mantida."));
    return false;
}

bool guardeCabecalhosAntigos(const QString& arquivo) {
    for (int n = 1; n <= 9999; ++n) {
        const QString guardado = arquivo + '_' + QString::number(n).rightJustified(4, u'0');
        if (QFile::exists(guardado)) continue;
        return ::link(QFile::encodeName(arquivo).constData(), QFile::encodeName(guardado).constData()) == 0 ||
               QFile::copy(arquivo, guardado);
    }
    return false;
}

QString semExtensao(const QString& arquivo) { return arquivo.left(arquivo.lastIndexOf(u'.')); }

bool textoIntegro(const QString& texto) {
    for (const QChar c : texto)
        if (c.unicode() < 32 || (c.unicode() > 247 && c != QChar(0xFE))) return false;
    return true;
}

// A plate that can name a file: letters, digits, blanks and "-".
bool placaParaArquivo(const QString& placa) {
    for (const QChar c : placa)
        if (!c.isLetterOrNumber() && c != u'-' && c != u' ') return false;
    return true;
}

}  // namespace

bool ItemCupomIntegro(const RegCupomProduto& item, int32_t chaveAnterior) {
    const int32_t chave = item.chave();
    if (chave <= 0) return false;
    if (chaveAnterior >= 0 && (chave < chaveAnterior || chave > chaveAnterior + 100)) return false;
    const Valor zero;
    if (item.leia<"PRODUTO_CODBARRAS">() <= zero || item.leia<"PRODUTO_COD">() <= 0 ||
        item.leia<"PRODUTO_CODPEMU">() <= 0 || item.leia<"QUANTIDADE">() <= zero || item.leia<"TOTAL">() <= zero ||
        item.leia<"PRECO_VENDA">() <= zero)
        return false;
    if (!textoIntegro(item.leia<"PRODUTO_DESC">()) || !textoIntegro(item.leia<"PRODUTO_FIGURACAO">())) return false;
    const int numero = item.leia<"NUMERO_ITEM">();
    return numero >= 1 && numero <= 1000 && item.leia<"ALIQUOTA_ICMS">() <= Valor::deInteiro(10000) &&
           item.leia<"PRODUTO_UNMEDIDA">() <= 10;
}

void ReescrevaArquivoProdutosCupons() {
    const QString arquivo = ArquivoCupomProdutosDAT();
    const Reescrita r{arquivo, semExtensao(arquivo) + QStringLiteral(".TMP1"),
                      QStringLiteral("Reescrevendo arquivo de produtos dos cupons fiscais, aguarde..."),
                      QStringLiteral("Erro de gravação em disco ao reescrever novo arquivo de produtos do cupons fiscais!"),
                      QStringLiteral("RESULTADO DO PROCESSAMENTO - PRODUTOS DOS CUPONS FISCAIS:")};
    int32_t anterior = -1;
    const bool copiado = copieIntegros<LayoutCupomProduto>(r, [&anterior](const RegCupomProduto& item) {
        if (!ItemCupomIntegro(item, anterior)) return false;
        anterior = item.chave();
        return true;
    });
    if (!copiado) return;
    // The old items stay beside it, for whoever must look at what was left out.
    if (!RenomeieComSufixoLivre(arquivo)) {
        MostreErro(QStringLiteral("Não foi possível guardar ") + arquivo + QStringLiteral("; a cópia ") + r.temporario +
                   QStringLiteral(" foi mantida e o arquivo não foi alterado."));
        return;
    }
    substitua(r.temporario, arquivo);
}

void ReescrevaArquivoCupons() {
    const QString arquivo = ArquivoCupomDAT();
    const Reescrita r{arquivo, semExtensao(arquivo) + QStringLiteral(".TMP1"),
                      QStringLiteral("Reescrevendo arquivo principal de cupons fiscais, aguarde..."),
                      QStringLiteral("Erro de gravação em disco ao reescrever novo arquivo de cupons fiscais!"),
                      QStringLiteral("RESULTADO DO PROCESSAMENTO - CUPONS FISCAIS:")};
    if (!copieIntegros<LayoutCupom>(r, [](const RegCupom& c) { return c.chave() > 0; })) return;
    // The old headers stay beside it too, under the first free suffix, linked before the copy
    // takes the name: a record left out is never lost and the file is never missing.
    if (!guardeCabecalhosAntigos(arquivo)) {
        MostreErro(QStringLiteral("Não foi possível guardar ") + arquivo + QStringLiteral("; a cópia ") + r.temporario +
                   QStringLiteral(" foi mantida e o arquivo não foi alterado."));
        return;
    }
    if (!substitua(r.temporario, arquivo)) return;
    RecrieIndiceCupons();
    RecrieIndiceDataCupons();
}

QString NomeIndiceConsumoPlaca(const QString& placa) {
    const QString p = placa.trimmed();
    if (p.isEmpty() || p == QLatin1String("-") || !placaParaArquivo(p)) return {};
    return QStringLiteral("P_") + p;
}

QString NomeIndiceConsumoDocumento(const QString& documento) {
    if (!CPFCNPJValido(documento)) return {};
    return QStringLiteral("C_") + ReturnSoDigitos(documento).rightJustified(14, u'0');
}

QString PastaInfoConsumo() { return comBarra(caminho(frmMain().PastaPDV, QStringLiteral("INFO"))); }

void RecrieArquivosConsumoPlaca() {
    EstadoMain& e = frmMain();
    const QString pasta = PastaInfoConsumo();
    QDir().mkpath(pasta);
    auto cupons = abraArquivoRegistros(ArquivoCupomDAT(), RegCupom::Tamanho, ModoAbertura::Leitura);
    if (!cupons) {
        MostreErro(QStringLiteral("Não foi possível abrir ") + ArquivoCupomDAT() +
                   QStringLiteral(". Os índices de consumo não foram alterados."));
        return;
    }
    e.ProcessandoAbrir(QStringLiteral("Recriando índices de informações de consumo dos clientes, aguarde..."));
    std::map<QString, std::vector<int32_t>> indices;
    const int64_t total = cupons->quantidade();
    for (int64_t i = 0; i < total; ++i) {
        if (total > 0) e.ProcessandoProgresso(int(i * 100 / total));
        RegCupom c;
        if (!cupons->posicione(i) || !cupons->leia(c.dados()) || c.chave() <= 0) continue;
        if (c.leia<"CANCELADO">()) continue;
        const QString placa = NomeIndiceConsumoPlaca(c.leia<"PLACA">());
        if (!placa.isEmpty()) indices[placa + QStringLiteral(".NFO")].push_back(c.chave());
        const QString documento = NomeIndiceConsumoDocumento(c.leia<"CPFCNPJ">());
        if (!documento.isEmpty()) indices[documento + QStringLiteral(".NFO")].push_back(c.chave());
    }
    cupons.reset();
    // Only now that CUPOM.DAT was read whole are the old indexes given up.
    for (const QString& nome : QDir(pasta).entryList({QStringLiteral("*.NFO"), QStringLiteral("*.nfo")}, QDir::Files)) {
        const QString maiusculo = nome.toUpper();
        if (maiusculo.startsWith(QLatin1String("P_")) || maiusculo.startsWith(QLatin1String("C_")))
            QFile::remove(pasta + nome);
    }
    QStringList falhas;
    for (auto& [nome, chaves] : indices) {
        std::sort(chaves.begin(), chaves.end());
        QByteArray bytes;
        for (const int32_t k : chaves)
            for (int b = 0; b < 4; ++b) bytes += char((uint32_t(k) >> (8 * b)) & 0xFF);
        if (!SubstituaArquivo(pasta + nome, bytes)) falhas << nome;
    }
    e.ProcessandoFechar();
    if (!falhas.isEmpty())
        MostreErro(QStringLiteral("Não foi possível gravar os índices de consumo ") + falhas.join(QStringLiteral(", ")) +
                   QStringLiteral(" em ") + pasta + '.');
}
