#include "coupon/bd2reg_cupom.h"

#include "common/estado.h"
#include "common/trava_rede.h"
#include "coupon/cupom_sql.h"
#include "coupon/grava_cupom.h"
#include "data/bd.h"
#include "data/records/arquivo_registros.h"
#include "common/calendario.h"
#include "common/valores.h"

#include <QFile>

bool FlushAppend_Cupom_ToDisk_ByIndexField(int32_t chave, bool aplicarEstoque) {
    RegCupom c;
    QVector<RegCupomProduto> itens;
    if (!LerCupomMainPorIndexField(chave, c) || !LerCupomItensPorIndexField(chave, itens)) {
        frmMain().BDLog(QStringLiteral("Erro SQL ao selecionar lançamentos de documentos fiscais por período.\r"
                                       "Função: BD2Reg.FlushAppend_Cupom_ToDisk_ByIndexField"),
                        true);
        return false;
    }
    OpcoesTravaRede o;
    o.aguardar = true;
    TravaArquivoControle trava(QStringLiteral("CUPOM"), o);
    if (!trava) return false;
    // Only what is missing is written, and only items newly written move the stock: a copy run
    // again after a failure doubles nothing.
    if (GraveCupomArquivos(c, itens, aplicarEstoque && !c.leia<"CANCELADO">(), false)) {
        frmMain().BDLog(QStringLiteral("Erro ao salvar documento fiscal no DAT "
                                       "(frmVendas_Main.Cupom_SAVEAllInformationsToDisk(RegC))\r"
                                       "Função: BD2Reg.FlushAppend_Cupom_ToDisk_ByIndexField"),
                        true);
        return false;
    }
    return true;
}

namespace {
std::function<void(int32_t)>& passoFlushServidor() {
    static std::function<void(int32_t)> p;
    return p;
}
}  // namespace

void instalePassoFlushServidor(std::function<void(int32_t)> passo) { passoFlushServidor() = std::move(passo); }

ResultadoFlushServidor Flush_CuponsMarcadosServidor(EstadoFlushServidor& estado) {
    ResultadoFlushServidor r;
    QList<int32_t> chaves;
    {
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        q->definaSQL(QStringLiteral("SELECT FIRST 100 INDEXFIELD FROM CUPOM_MAIN WHERE INDEXFIELD >= :L AND "
                                    "SERVER_FLUSH = :M ORDER BY INDEXFIELD"));
        q->parametro("L", estado.limiteInferior);
        q->parametro("M", MarcaFlushServidor);
        if (!q->abra()) {
            r.leituraFalhou = true;
            return r;
        }
        for (; !q->eof(); q->proximo()) chaves << q->campo("INDEXFIELD").inteiro();
        // None left: later passes skip the keys given before the previous empty pass, whose rows
        // are long committed.
        if (chaves.isEmpty()) {
            const int32_t atual = BD().FB_GenIDAtual(*q, QStringLiteral("CUPOM_G1"));
            if (estado.geradorVisto > estado.limiteInferior) estado.limiteInferior = estado.geradorVisto;
            if (atual > 0) estado.geradorVisto = atual;
            return r;
        }
    }
    for (int32_t chave : chaves) {
        // A copy that failed keeps its mark and is tried again at the next cycle.
        if (!FlushAppend_Cupom_ToDisk_ByIndexField(chave, true)) {
            ++r.falhas;
            continue;
        }
        if (passoFlushServidor()) passoFlushServidor()(chave);
        ConsultaPtr q;
        TransacaoPtr t;
        BD().FB_CriarQueryServer(q, t);
        // The server's time is read on the query before it takes the update.
        const int64_t carimbo = BD().FB_DataHoraServidor(*q).parteInteira();
        q->definaSQL(QStringLiteral("UPDATE CUPOM_MAIN SET SERVER_FLUSH = :S WHERE INDEXFIELD = :K"));
        q->parametro("S", carimbo);
        q->parametro("K", chave);
        if (BD().FB_ExecQueryProtegidoSilencioso(*q, *t))
            ++r.copiados;
        else
            ++r.falhas;
    }
    return r;
}

namespace {

// A temporary record file written in blocks; both files of a copy go when one fails.
class ArquivoTemporario {
public:
    ArquivoTemporario(const QString& nome, int tamanho) : nome_(nome), tamanho_(tamanho) {}
    bool crie() {
        arquivo_ = acessoArquivosRegistro().crieNovo(nome_, tamanho_);
        return arquivo_ != nullptr;
    }
    bool anexe(const char* registro) {
        bloco_.append(registro, tamanho_);
        return bloco_.size() < tamanho_ * RegistrosPorBloco || descarregue();
    }
    bool descarregue() {
        const int64_t n = bloco_.size() / tamanho_;
        if (n == 0) return true;
        const bool ok = arquivo_->posicione(gravados_) && arquivo_->grave(bloco_.constData(), n);
        gravados_ += n;
        bloco_.clear();
        return ok;
    }
    void remova() {
        arquivo_.reset();
        acessoArquivosRegistro().remova(nome_);
    }
    void feche() { arquivo_.reset(); }
    const QString& nome() const { return nome_; }

private:
    static constexpr int RegistrosPorBloco = 256;
    QString nome_;
    int tamanho_;
    std::unique_ptr<ArquivoRegistros> arquivo_;
    QByteArray bloco_;
    int64_t gravados_ = 0;
};

struct TextosCopia {
    QString titulo, erroSQL, criacao, escrita, funcao;
};

void removaSeExiste(const QString& nome) {
    if (QFile::exists(nome)) acessoArquivosRegistro().remova(nome);
}

QString aspas(const QString& t) { return '"' + t + '"'; }

// The processing window, when asked for, closed in every case.
class Processando {
public:
    Processando(bool mostrar, const QString& titulo) : mostrar_(mostrar) {
        if (mostrar_) frmMain().ProcessandoAbrir(titulo);
    }
    ~Processando() {
        if (mostrar_) frmMain().ProcessandoFechar();
    }
    void progresso(int linha, int total) {
        if (mostrar_ && total > 0) frmMain().ProcessandoProgresso(linha * 100 / total);
    }

private:
    bool mostrar_;
};

// One of the three ordered readings of a copy: headers, items or payments of the documents
// selected, in key order.
struct Leitura {
    ConsultaPtr q;
    QString sql;
    bool abra(Transacao& t, const QString& texto, const QList<QPair<QString, int32_t>>& parametros) {
        BD().FB_CriarQueryServerNaTransacao(q, t);
        sql = texto;
        q->definaSQL(sql);
        for (const auto& [nome, valor] : parametros) q->parametro(nome, valor);
        return q->abra();
    }
    int32_t chave(const QString& coluna) const { return q->eof() ? INT32_MAX : q->campo(coluna).inteiro(); }
};

bool copieCupons(const QString& selecao, const QList<QPair<QString, int32_t>>& parametros, const QString& arquivoCab,
                 const QString& arquivoItens, bool somenteNaoCancelados, bool mostrarProgresso, const TextosCopia& t) {
    EstadoMain& m = frmMain();
    removaSeExiste(arquivoCab);
    removaSeExiste(arquivoItens);
    ConsultaPtr q;
    TransacaoPtr tr;
    BD().FB_CriarQueryServer(q, tr);
    Processando processando(mostrarProgresso, t.titulo);
    // The documents of the selection read as three ordered streams (headers, items, payments)
    // merged by key: the result of the three-way join without the join's repetitions, which
    // made the engine sort every item once per payment.
    // Items and payments are read for the whole selection: the headers alone decide which
    // documents go, so a document cancelled or numbered while the streams are read never leaves
    // a header without its items.
    const QString selecionados = QStringLiteral(" WHERE (") + selecao + ')';
    QString onde = selecionados;
    if (somenteNaoCancelados) onde += QStringLiteral(" AND (CUPOM_MAIN.CANCELADO='F')");
    onde += QStringLiteral(" AND (CUPOM_MAIN.NUMERO_COO>0)");
    Leitura cabecalhos, itensLidos, pagamentos;
    const struct {
        Leitura* leitura;
        QString sql;
    } leituras[] = {
        {&cabecalhos, QStringLiteral("SELECT CUPOM_MAIN.* FROM CUPOM_MAIN") + onde +
                          QStringLiteral(" ORDER BY CUPOM_MAIN.INDEXFIELD ASC")},
        {&itensLidos, QStringLiteral("SELECT CUPOM_ITENS.* FROM CUPOM_ITENS JOIN CUPOM_MAIN ON "
                                     "CUPOM_MAIN.INDEXFIELD=CUPOM_ITENS.INDEXFIELD_CUPOM_MAIN") +
                          selecionados + QStringLiteral(" ORDER BY CUPOM_ITENS.INDEXFIELD_CUPOM_MAIN ASC, CUPOM_ITENS.NUMERO_ITEM ASC")},
        {&pagamentos, QStringLiteral("SELECT CUPOM_PGTO.* FROM CUPOM_PGTO JOIN CUPOM_MAIN ON "
                                     "CUPOM_MAIN.INDEXFIELD=CUPOM_PGTO.INDEXFIELD_CUPOM_MAIN") +
                          selecionados + QStringLiteral(" ORDER BY CUPOM_PGTO.INDEXFIELD_CUPOM_MAIN ASC, CUPOM_PGTO.SEQ ASC")},
    };
    for (const auto& l : leituras) {
        if (l.leitura->abra(*tr, l.sql, parametros)) continue;
        m.BDLog(t.erroSQL + l.sql + '\r' + t.funcao, true);
        return false;
    }
    if (cabecalhos.q->eof()) return true;
    const QString sql = cabecalhos.sql;
    const int total = mostrarProgresso ? cabecalhos.q->totalLinhas() : 0;
    ArquivoTemporario cab(arquivoCab, RegCupom::Tamanho), itens(arquivoItens, RegCupomProduto::Tamanho);
    for (ArquivoTemporario* a : {&cab, &itens}) {
        if (a->crie()) continue;
        m.BDLog(QStringLiteral("Erro em disco no arquivo temporário ") + aspas(a->nome()) + t.criacao + '\r' + sql + '\r' +
                    t.funcao,
                true);
        cab.remova();
        itens.remova();
        return false;
    }
    const auto falhaEscrita = [&](const ArquivoTemporario& a) {
        m.BDLog(QStringLiteral("Erro DE GRAVAÇÃO em disco no arquivo temporário ") + aspas(a.nome()) + t.escrita + '\r' +
                    sql + '\r' + t.funcao,
                true);
        cab.remova();
        itens.remova();
        return false;
    };
    const QString chaveItem = QStringLiteral("CUPOM_ITENS.INDEXFIELD_CUPOM_MAIN");
    const QString chavePagamento = QStringLiteral("CUPOM_PGTO.INDEXFIELD_CUPOM_MAIN");
    int linha = 0;
    for (; !cabecalhos.q->eof(); cabecalhos.q->proximo()) {
        RegCupom c;
        LerCupomMain(*cabecalhos.q, c, false);
        const int32_t chave = c.chave();
        for (; pagamentos.chave(chavePagamento) <= chave; pagamentos.q->proximo())
            if (pagamentos.chave(chavePagamento) == chave) AdicionePagamentoJuncao(*pagamentos.q, c);
        if (!cab.anexe(c.dados())) return falhaEscrita(cab);
        // Each item once: one repeated (same number and check number as the one before, or an
        // earlier number) or already written is skipped.
        int32_t ultimoNumero = 0, ultimoChecksum = 0;
        QString escritos;
        for (; itensLidos.chave(chaveItem) <= chave; itensLidos.q->proximo()) {
            if (itensLidos.chave(chaveItem) != chave) continue;
            const int32_t numero = itensLidos.q->campo(QStringLiteral("CUPOM_ITENS.NUMERO_ITEM")).inteiro();
            const int32_t checksum = TextoToInteiro(itensLidos.q->campo(QStringLiteral("CUPOM_ITENS.CHECKSUM")).texto());
            if (numero < ultimoNumero || (numero == ultimoNumero && checksum == ultimoChecksum)) continue;
            RegCupomProduto item;
            LerCupomItem(*itensLidos.q, item);
            ultimoNumero = item.leia<"NUMERO_ITEM">();
            ultimoChecksum = item.leia<"CHECKSUM">();
            const QString entrada =
                QChar(0xFE) + QString::number(ultimoNumero) + '|' + QString::number(ultimoChecksum) + QChar(0xFE);
            if (item.chave() > 0 && escritos.contains(entrada)) continue;
            if (item.chave() > 0) escritos += entrada;
            if (!itens.anexe(item.dados())) return falhaEscrita(itens);
        }
        processando.progresso(++linha, total);
    }
    if (!cab.descarregue()) return falhaEscrita(cab);
    if (!itens.descarregue()) return falhaEscrita(itens);
    cab.feche();
    itens.feche();
    return true;
}

}  // namespace

bool Flush_Cupom_ToDisk_PorPeriodo(int32_t primeiroDia, int32_t ultimoDia, const QString& arquivoCabecalhos,
                                   const QString& arquivoItens, bool somenteNaoCancelados, bool mostrarProgresso) {
    const TextosCopia t{QStringLiteral("Buscando documentos emitidos no período de ") + DiaSerialToData(primeiroDia) +
                            QStringLiteral(" até ") + DiaSerialToData(ultimoDia) + QStringLiteral(", aguarde..."),
                        QStringLiteral("Erro SQL ao selecionar lançamentos de documentos fiscais por período.\r"),
                        QStringLiteral(" ao buscar lançamentos por período."),
                        QStringLiteral(" ao ler documentos registrados por período."),
                        QStringLiteral("Função: BD2Reg.Flush_Cupom_ToDisk_PorPeriodo")};
    return copieCupons(QStringLiteral("CUPOM_MAIN.DATA>=:D1 AND CUPOM_MAIN.DATA<=:D2"),
                       {{QStringLiteral("D1"), primeiroDia}, {QStringLiteral("D2"), ultimoDia}}, arquivoCabecalhos,
                       arquivoItens, somenteNaoCancelados, mostrarProgresso, t);
}

bool Flush_Cupom_ToDisk_PorCaixa(int32_t turno, const QString& arquivoCabecalhos, const QString& arquivoItens,
                                 bool somenteNaoCancelados, bool mostrarProgresso) {
    const TextosCopia t{QStringLiteral("Buscando documentos emitidos, aguarde..."),
                        QStringLiteral("Erro SQL ao selecionar lançamentos de documentos fiscais por fechamento de caixa.\r"),
                        QStringLiteral(" ao buscar lançamentos por fechamento de caixa."),
                        QStringLiteral(" ao ler documentos registrados por fechamento de caixa."),
                        QStringLiteral("Função: BD2Reg.Flush_Cupom_ToDisk_PorCaixa")};
    return copieCupons(QStringLiteral("CUPOM_MAIN.COD_CAIXA=:T"), {{QStringLiteral("T"), turno}}, arquivoCabecalhos,
                       arquivoItens, somenteNaoCancelados, mostrarProgresso, t);
}


