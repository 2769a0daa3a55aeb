#include "coupon/opn.h"

#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/desktop.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/arquivo_texto.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "coupon/cupom_sql.h"
#include "coupon/reserva_documento_aberto.h"
#include "data/bd.h"
#include "data/records/arquivo_registros.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {

// One statement on the server database in its own protected transaction.
bool rodeProtegido(const QString& sql, int32_t chave, int32_t item = -1, int* linhas = nullptr) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(sql);
    q->parametro("K", chave);
    if (item >= 0) q->parametro("N", item);
    const bool ok = BD().FB_EXECSQLPROTECTED_Query(*q, *t);
    if (linhas) *linhas = q->linhasAfetadas();
    return ok;
}

}  // namespace

int32_t ChaveDocumentoAberto() { return -frmMain().NumeroPDV; }

bool OPN_RewriteCupom(BufferDocumento& buffer, const RegCupom& r) {
    buffer.BUFFER_GraveCupom(r);
    buffer.limpeDadosAdicionaisPagamento();
    buffer.limpeDescontosFormasPagamento();
    RegCupom linha = r;
    linha.grave<"INDEXFIELD">(ChaveDocumentoAberto());
    // The old open document goes in the new header's commit: one commit at the opening, and no
    // moment with neither.
    return GraveCabecalhoNoLugarDoAberto(linha, ContextoCupomSQL());
}

bool OPN_DeleteCupom(BufferDocumento* buffer) {
    if (buffer) buffer->BUFFER_LimpeCabecalho();
    // The header, the payment lines the closing recorded with it and the items go in one unit:
    // all or none, and one commit instead of three.
    const EscritaItensDocumentoAberto escrita;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!t->inicie()) {
        frmMain().BDLog(QStringLiteral("Falha ao iniciar transacao: ") + t->erro().texto(), false);
        return false;
    }
    for (const char* sql : {"DELETE FROM CUPOM_MAIN WHERE INDEXFIELD = :K",
                            "DELETE FROM CUPOM_PGTO WHERE INDEXFIELD_CUPOM_MAIN = :K",
                            "DELETE FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = :K"}) {
        q->definaSQL(QString::fromLatin1(sql));
        q->parametro("K", ChaveDocumentoAberto());
        if (!q->execute()) {
            t->desfaca();
            return false;
        }
    }
    if (!t->confirme()) {
        t->desfaca();
        return false;
    }
    if (buffer) buffer->limpeDescontosFormasPagamento();
    return true;
}

bool OPN_DeleteCupomProdutos(BufferDocumento* buffer) {
    if (buffer) buffer->BUFFER_LimpeProdutos();
    const EscritaItensDocumentoAberto escrita;
    return rodeProtegido(QStringLiteral("DELETE FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = :K"), ChaveDocumentoAberto());
}

bool OPN_WriteCupomProdutos(BufferDocumento& buffer, const RegCupomProduto& r) {
    EstadoMain& m = frmMain();
    m.DebugPDVLog(QStringLiteral("*****> OPN_WriteCupomProdutos"));
    m.DebugPDVLog(QStringLiteral("ANTES BUFFER_AddProduto(Reg, ItemJaExistia);"));
    const bool existia = buffer.BUFFER_AddProduto(r);
    m.DebugPDVLog(QStringLiteral("ANTES If frmMain.OPN_Em_Firebird Then Begin"));
    RegCupomProduto linha = r;
    linha.grave<"INDEXFIELD_CUPOM_MAIN">(ChaveDocumentoAberto());
    bool ok;
    if (existia) {
        m.DebugPDVLog(QStringLiteral("ANTES If frmSQL.frmVendas_Main_AtualizeCupomProdutos( Reg ) Then"));
        ok = frmVendas_Main_AtualizeCupomProdutos(linha);
    } else {
        m.DebugPDVLog(QStringLiteral("ANTES If frmSQL.frmVendas_Main_SaveCupomProdutos(Reg) Then"));
        ok = frmVendas_Main_SaveCupomProdutos(linha);
    }
    m.DebugPDVLog(QStringLiteral("ANTES Exit;"));
    return ok;
}

bool OPN_WriteNovoItemSomandoFCP(BufferDocumento& buffer, RegCupomProduto& r, std::optional<Valor> aliquotaFCP) {
    buffer.BUFFER_AddProduto(r);
    RegCupomProduto linha = r;
    linha.grave<"INDEXFIELD_CUPOM_MAIN">(ChaveDocumentoAberto());
    if (!frmVendas_Main_SaveCupomProdutosSomandoFCP(linha, aliquotaFCP)) return false;
    r.grave<"ALIQUOTA_ICMS">(linha.leia<"ALIQUOTA_ICMS">());
    buffer.BUFFER_AddProduto(r);
    return true;
}

bool OPN_DeleteItem(BufferDocumento& buffer, const RegCupomProduto& r) {
    const uint16_t numero = r.leia<"NUMERO_ITEM">();
    buffer.BUFFER_RemovaItem(numero);
    int linhas = 0;
    const EscritaItensDocumentoAberto escrita;
    if (!rodeProtegido(QStringLiteral("DELETE FROM CUPOM_ITENS WHERE INDEXFIELD_CUPOM_MAIN = :K AND NUMERO_ITEM = :N"),
                       ChaveDocumentoAberto(), numero, &linhas))
        return false;
    if (linhas > 0) return true;
    MostreMensagem(QStringLiteral("Erro SQL ao remover o item do registro temporário do documento fiscal (OPN)!"));
    return false;
}

bool OPN_DeleteCodigosQEVO() { return true; }
bool OPN_WriteCodigosQevo(const QStringList&) { return true; }

bool OPN_VerifiqueCupom(RegCupom& r, int32_t numeroNaTela) {
    const auto falha = [](const QString& campo, const QString& valor) {
        frmMain().SystemLog(QStringLiteral("Registro OPN do cupom a ser salvo inválido (") + campo + QStringLiteral(": ") +
                            valor + ')');
    };
    bool ok = true;
    if (r.chave() <= 0) ok = false, falha(QStringLiteral("IndexField"), QString::number(r.chave()));
    if (!DataValida(r.leia<"DATA">())) ok = false, falha(QStringLiteral("Data"), r.leia<"DATA">());
    if (!HoraValida(r.leia<"HORA">())) ok = false, falha(QStringLiteral("Hora"), r.leia<"HORA">());
    if (r.leia<"COD_CAIXA">() <= 0)
        ok = false, falha(QStringLiteral("Caixa"), QString::number(r.leia<"COD_CAIXA">()));
    if (frmMain().PortaECF > 0 && r.leia<"NUMERO_COO">() <= 0) {
        if (numeroNaTela > 0) {
            r.grave<"NUMERO_COO">(numeroNaTela);
        } else {
            falha(QStringLiteral("Numero CF"), QString::number(r.leia<"NUMERO_COO">()));
            ok = false;
        }
    }
    return ok;
}

bool OPN_VerifiqueNumeracaoItens(const BufferDocumento& buffer) {
    for (const RegCupomProduto& r : buffer.itens()) {
        if (r.leia<"CANCELADO">() || r.leia<"NUMERO_ITEM">() != 0) continue;
        TfrmMyTimerDialog::MostreDialogo(
            QStringLiteral("ATENÇÃO - ERRO FATAL"),
            QStringLiteral("Erro de memória na numeração sequencial dos ÍTENS relacionados no cupom! Por favor, "
                           "entre em contato com a Pemu Sistemas IMEDIATAMENTE para que o motivo desta ocorrência "
                           "seja encontrado!"),
            bdOk, mrOk, 0, 30, mrOk);
        return false;
    }
    return true;
}

bool BUFFER_ProdutoNoCupom(const BufferDocumento& buffer, uint16_t tipoItem, int32_t produto) {
    for (const RegCupomProduto& r : buffer.itens())
        if (!r.leia<"CANCELADO">() && r.leia<"TIPOITEM">() == tipoItem && r.leia<"PRODUTO_COD">() == produto)
            return true;
    return false;
}

LeituraDocumentoAberto OPN_LeiaDocumentoAberto(RegCupom& cabecalho, QVector<RegCupomProduto>& itens) {
    // A recovery takes the rows as they are: so does the reservation kept in memory.
    DescarteReservaDocumentoAberto();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;  // a pure read: its end writes nothing to the database
    q->definaSQL(QStringLiteral("SELECT * FROM CUPOM_MAIN WHERE INDEXFIELD = :K"));
    q->parametro("K", ChaveDocumentoAberto());
    if (!q->abra()) return LeituraDocumentoAberto::Erro;
    if (q->eof()) return LeituraDocumentoAberto::Nenhum;
    RegCupom c;
    // With the payment lines the closing recorded: a coupon the printer closed is stored with them.
    if (!LerCupomMain(*q, c, true)) return LeituraDocumentoAberto::Erro;
    for (int k = 0; k < 4; ++k)
        if (c.leia<"FORMAPG_COD">(k) <= 0 && c.leia<"VALOR">(k).zero()) c.grave<"FORMAPG_COD">(-1, k);
    QVector<RegCupomProduto> lidos;
    if (!LerCupomItensPorIndexField(ChaveDocumentoAberto(), lidos)) return LeituraDocumentoAberto::Erro;
    cabecalho = c;
    itens = lidos;
    return LeituraDocumentoAberto::Encontrado;
}

QString PastaOPN() { return caminho(frmMain().PastaPrograma, QStringLiteral("OPN")) + '/'; }

bool OPN_LeiaCupomArquivo(const QString& identificacao, RegCupom& r) {
    auto f = abraArquivoRegistros(encontreArquivo(PastaOPN(), QStringLiteral("CUPOM") + identificacao + QStringLiteral(".OPN")),
                                  RegCupom::Tamanho, ModoAbertura::Leitura);
    RegCupom lido;
    if (!f || f->quantidade() < 1 || !f->posicione(0) || !f->leia(lido.dados())) return false;
    r = lido;
    return true;
}

QVector<RegCupomProduto> OPN_LeiaProdutosArquivo(const QString& identificacao) {
    QVector<RegCupomProduto> itens;
    auto f = abraArquivoRegistros(
        encontreArquivo(PastaOPN(), QStringLiteral("PRODUTOS") + identificacao + QStringLiteral(".OPN")),
        RegCupomProduto::Tamanho, ModoAbertura::Leitura);
    if (!f || !f->posicione(0)) return itens;
    const int64_t n = f->quantidade();
    for (int64_t i = 0; i < n; ++i) {
        RegCupomProduto r;
        if (!f->leia(r.dados())) break;
        itens.append(r);
    }
    return itens;
}

bool CupomAbertoEmOutroPDV() {
    const EstadoMain& e = frmMain();
    const QDir pasta(PastaOPN());
    for (const QString& nome : pasta.entryList(QDir::Files)) {
        const QString maiusculo = nome.toUpper();
        if (!maiusculo.startsWith(QLatin1String("CUPOM")) || !maiusculo.endsWith(QLatin1String(".OPN"))) continue;
        const QString identificacao = nome.mid(5, nome.size() - 9);
        if (identificacao.compare(e.IdentificacaoPDV, Qt::CaseInsensitive) == 0) continue;
        RegCupom r;
        if (OPN_LeiaCupomArquivo(identificacao, r)) return true;
    }
    // Without the server database there are no other terminals' rows to see.
    if (!e.BDServerConectado) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;  // a pure read: its end writes nothing to the database
    q->definaSQL(QStringLiteral("SELECT FIRST 1 INDEXFIELD FROM CUPOM_MAIN WHERE INDEXFIELD < 0 AND INDEXFIELD <> :K"));
    q->parametro("K", ChaveDocumentoAberto());
    if (!q->abra()) return true;
    return !q->eof();
}

bool CupomAbertoNoCaixa(int32_t turno) {
    const EstadoMain& e = frmMain();
    const QDir pasta(PastaOPN());
    for (const QString& nome : pasta.entryList(QDir::Files)) {
        const QString maiusculo = nome.toUpper();
        if (!maiusculo.startsWith(QLatin1String("CUPOM")) || !maiusculo.endsWith(QLatin1String(".OPN"))) continue;
        RegCupom r;
        if (OPN_LeiaCupomArquivo(nome.mid(5, nome.size() - 9), r) && r.leia<"COD_CAIXA">() == turno) return true;
    }
    if (!e.BDServerConectado) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringLiteral("SELECT FIRST 1 INDEXFIELD FROM CUPOM_MAIN WHERE INDEXFIELD < 0 AND COD_CAIXA = :T"));
    q->parametro("T", turno);
    if (!q->abra()) return true;
    return !q->eof();
}

bool ExistemAbastecimentosNET() {
    QString arquivo;
    bool achou = false;
    // The module's data folder, where it keeps the file (the module's folder: the settings' one,
    // else the program's).
    const EstadoMain& e = frmMain();
    const QString pasta = caminho(comBarra(e.AutDiretorio.trimmed().isEmpty() ? e.PastaPrograma : e.AutDiretorio),
                                  QStringLiteral("AUTOMACAO/DATA"));
    for (int i = 0; i < 10 && !achou; ++i) {
        if (i > 0) AguardeMilissegundos(50);
        arquivo = encontreArquivo(pasta, QStringLiteral("ABASTECIMENTOS.NET"));
        achou = QFile::exists(arquivo);
    }
    if (!achou) return false;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    constexpr int Tamanho = 92;
    for (;;) {
        const QByteArray r = f.read(Tamanho);
        if (r.size() < Tamanho) return false;
        if (r.at(4) == 0) return true;
    }
}

void GraveArquivosConsultaCheque(const QStringList& pedidos, const QString& pasta) {
    static QElapsedTimer ticks;
    if (!ticks.isValid()) ticks.start();
    for (const QString& pedido : pedidos) {
        if (pedido.isEmpty()) continue;
        QString nome;
        do {
            nome = caminho(pasta, IntToStrZeros(8, ReturnDiaSerialHoje()) +
                                      IntToStrZeros(6, HoraToMinutosComSinal(ReturnHoraAtual())) +
                                      QString::number(ticks.nsecsElapsed()) + QStringLiteral(".SND"));
        } while (QFile::exists(nome));
        GraveArquivoTexto(nome, pedido);
    }
}
