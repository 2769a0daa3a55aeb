#include "coupon/arquivos_cupom_rasgados.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/codec.h"
#include "common/mensagens.h"
#include "common/estado.h"
#include "coupon/bd2reg_cupom.h"
#include "coupon/cupom_registros.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/records/fim_rasgado.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <cstring>

namespace {

template <class R>
bool registroIntegro(const char* dados, bool (*verifique)(const R&)) {
    R r;
    std::memcpy(r.dados(), dados, R::Tamanho);
    return verifique(r);
}

QString nomeCurto(const QString& arquivo) { return QFileInfo(arquivo).fileName(); }

QString descricao(const QString& arquivo, const FimRasgado& f) {
    QString d = nomeCurto(arquivo) + QStringLiteral(": ");
    if (f.bytesAlem > 0) d += QString::number(f.bytesAlem) + QStringLiteral(" byte(s) além do último registro inteiro");
    if (f.ultimoInvalido)
        d += (f.bytesAlem > 0 ? QStringLiteral(" e ") : QString()) + QStringLiteral("o último registro danificado");
    return d;
}

// The first coupon to write again, as the note holds it (0 when there is none), and what was
// found torn, for the operator, on the lines after it.
int32_t chaveAnotada(QStringList* encontrados = nullptr) {
    QStringList linhas;
    if (!QFile::exists(ArquivoRefazerCupons()) || !CarregueArquivoTexto(ArquivoRefazerCupons(), linhas)) return 0;
    if (encontrados) {
        *encontrados = linhas.mid(1);
        encontrados->removeAll(QString());
    }
    return std::max(1, linhas.value(0).trimmed().toInt());
}

bool anote(int32_t desde, const QStringList& encontrados) {
    QStringList linhas{QString::number(desde)};
    linhas += encontrados;
    return SubstituaArquivo(ArquivoRefazerCupons(), Codec::paraWin1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

// This terminal's stored coupons from that key on, written again where their records are missing;
// false when the database could not be read or a coupon could not be written.
bool refacaDesde(int32_t desde, int& refeitos) {
    refeitos = 0;
    if (!frmMain().BDServerConectado) return false;
    QList<int32_t> chaves;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        if (!q) return false;
        q->definaSQL(QStringLiteral("SELECT INDEXFIELD FROM CUPOM_MAIN WHERE INDEXFIELD >= :K AND IDCOPIA = :PDV "
                                    "ORDER BY INDEXFIELD"));
        q->parametro(QStringLiteral("K"), std::max(1, desde));
        q->parametro(QStringLiteral("PDV"), frmMain().NumeroPDV);
        if (!q->abra()) return false;
        for (; !q->eof(); q->proximo()) chaves << q->campo(QStringLiteral("INDEXFIELD")).inteiro();
    }
    for (const int32_t chave : chaves) {
        // Their stock moved when they were sold: only the records come back.
        if (!FlushAppend_Cupom_ToDisk_ByIndexField(chave, false)) return false;
        ++refeitos;
    }
    return true;
}

}  // namespace

QString ArquivoRefazerCupons() { return ArquivoCupomDAT() + QStringLiteral(".REFAZER"); }

void RefacaArquivosCupomRasgados() {
    EstadoMain& e = frmMain();
    const struct {
        QString arquivo;
        int tamanho;
        RegistroValido valido;
    } arquivos[] = {
        {ArquivoCupomDAT(), RegCupom::Tamanho,
         [](const char* d) { return registroIntegro<RegCupom>(d, &Cupom_VerifiqueIntegridade); }},
        {ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho,
         [](const char* d) { return registroIntegro<RegCupomProduto>(d, &CupomProduto_VerifiqueIntegridade); }},
    };
    QStringList encontrados, falhas;
    // The torn files and the records each kept: a rebuild that brings none back has restored nothing.
    QList<std::pair<QString, int64_t>> cortados;
    // A start stopped after a cut finds what it cut in the note, which went to the disk first.
    int32_t desde = chaveAnotada(&encontrados);
    const bool anotado = desde > 0;
    for (const auto& a : arquivos) {
        QString achado;
        const FimRasgado f = ApareFimRasgado(a.arquivo, a.tamanho, a.valido, [&](const FimRasgado& visto) {
            // The coupon of the last record kept may have lost its later items; one cut to nothing, all.
            const int32_t aqui = std::max(1, visto.ultimaChave);
            const int32_t novo = desde > 0 ? std::min(desde, aqui) : aqui;
            achado = descricao(a.arquivo, visto) + QStringLiteral(" (cópia do arquivo como estava: ") + visto.copia +
                     QStringLiteral(")");
            if (!anote(novo, encontrados + QStringList{achado})) return false;
            desde = novo;
            return true;
        });
        if (!f.erro.isEmpty() && f.rasgado) falhas << nomeCurto(a.arquivo) + QStringLiteral(": ") + f.erro;
        if (!f.rasgado || !f.erro.isEmpty()) continue;
        encontrados << achado;
        cortados << std::pair{a.arquivo, f.registros};
    }
    for (const QString& f : falhas) e.SystemLog(QStringLiteral("Arquivo de cupons danificado e NÃO reparado - ") + f);
    if (!falhas.isEmpty())
        MostreMensagem(
            QString::fromUtf8("ATENÇÃO\r\rArquivo de cupons danificado que NÃO pôde ser reparado:\r") +
            falhas.join(QStringLiteral("\r")) + QString::fromUtf8("\r\rAvise o responsável pela informática!"));
    if (desde <= 0) return;
    for (const QString& f : encontrados) e.SystemLog(QStringLiteral("Arquivo de cupons danificado no fim - ") + f);
    int refeitos = 0;
    const bool refeito = refacaDesde(desde, refeitos);
    QString texto = QString::fromUtf8("ATENÇÃO\r\r");
    if (!encontrados.isEmpty())
        texto += QString::fromUtf8("Arquivo de cupons danificado no fim (queda de energia ou falha do disco):\r") +
                 encontrados.join(QStringLiteral("\r")) + QStringLiteral("\r\r");
    QStringList semVolta;
    for (const auto& [arquivo, antes] : cortados) {
        const int tamanho = arquivo == ArquivoCupomDAT() ? RegCupom::Tamanho : RegCupomProduto::Tamanho;
        if (refeito && QFileInfo(arquivo).size() / tamanho <= antes) semVolta << nomeCurto(arquivo);
    }
    // The note goes only once the operator was told: a start stopped before tells it again.
    bool apagueNota = false;
    if (refeito && !semVolta.isEmpty()) {
        apagueNota = true;
        e.SystemLog(QStringLiteral("Registros cortados sem cupom no banco de dados para refazê-los: ") +
                    semVolta.join(QStringLiteral(", ")));
        texto += QString::fromUtf8("Nenhum cupom deste PDV no banco de dados refez o que foi cortado de ") +
                 semVolta.join(QStringLiteral(", ")) +
                 QString::fromUtf8(": os registros cortados estão somente na cópia guardada. Avise o responsável pela "
                                   "informática!");
    } else if (refeito) {
        apagueNota = true;
        e.SystemLog(QStringLiteral("Cupons refeitos a partir do banco de dados desde o cupom BD %1: %2")
                        .arg(desde)
                        .arg(refeitos));
        texto += QString::fromUtf8("Os cupons deste PDV a partir do cupom BD %1 foram refeitos a partir do banco de "
                                   "dados (%2 cupom(ns)).")
                     .arg(desde)
                     .arg(refeitos);
    } else {
        const bool guardado = (anotado && chaveAnotada() == desde) || anote(desde, encontrados);
        e.SystemLog(QStringLiteral("Cupons NÃO refeitos a partir do banco de dados desde o cupom BD %1").arg(desde));
        texto += QString::fromUtf8("Os cupons deste PDV a partir do cupom BD %1 NÃO puderam ser refeitos a partir do "
                                   "banco de dados: ")
                     .arg(desde) +
                 (guardado ? QString::fromUtf8("serão refeitos no próximo início do sistema.")
                           : QString::fromUtf8("avise o responsável pela informática!"));
    }
    MostreMensagem(texto);
    if (apagueNota) {
        QFile::remove(ArquivoRefazerCupons());
        SincronizePastaDoArquivo(ArquivoRefazerCupons());
    }
}
