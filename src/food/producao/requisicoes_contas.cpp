#include "food/producao/requisicoes_contas.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "food/producao/linhas_comanda.h"
#include "food/producao/ordens_producao.h"
#include "printers/impnf.h"
#include "registry/employees/funcionarios.h"
#include "server/links/frmserverimp_spooler.h"

#include <QMap>
#include <algorithm>
#include <initializer_list>

namespace {

QString esqComanda(int n, const QString& t) { return comanda::L(n, t); }
QString dirComanda(int n, const QString& t) { return comanda::R(n, t); }
QString tracoComanda() { return comanda::Traco(); }

QStringList camposRota(const QString& linha) {
    QString l = linha.trimmed();
    if (l.startsWith(u'þ')) l.remove(0, 1);
    if (l.endsWith(u'þ')) l.chop(1);
    return l.split(QStringLiteral("þþ"));
}

QString qtdComanda(Valor q) { return comanda::Qtd(q); }
QString dataHoraComanda(Valor segundos) { return comanda::DataHora(segundos); }

struct ItemRequisicao {
    QString rota;
    int32_t vendedor = 0;
    int32_t numero = 0;
    bool cancelado = false;
    Valor quantidade;
    QString descricao, caracteristica;
    Valor codigo;
};

}  // namespace

// The print server's ticket takes its route's printer; the next ticket adopts its own.
bool AdotaImpressorasDasRotas() { return frmMain().ModoServidorImpressao && !frmMain().ImpressoraNaLinhaDeComando; }

QString CaracteristicasFood(const QString& valor) {
    const QString v = valor.trimmed();
    if (v.isEmpty() || v == u"0") return {};
    QStringList lista;
    if (!v.contains(u'ý')) {
        lista << v;
    } else {
        for (const QString& c : v.split(u'ý', Qt::SkipEmptyParts))
            if (!c.trimmed().isEmpty()) lista << c.trimmed();
    }
    return u'(' + lista.join(QStringLiteral(", ")) + u')';
}

void SpoolerProducao::CarregueProdutosProducao(const QStringList& linhas) {
    if (linhas.isEmpty()) return;
    ProdutosDaTela.clear();
    RotasImpressao.clear();
    const QString maquina = MaquinaProducao();
    for (const QString& linha : linhas) {
        const QStringList c = camposRota(linha);
        if (c.size() < 2) continue;
        if (c[1].contains(u':')) RotasImpressao << QStringLiteral("þ") + c[0] + QStringLiteral("þþ") + c[1] + QStringLiteral("þ");
        else if (c[1].trimmed().toUpper() == maquina) ProdutosDaTela << c[0].trimmed();
    }
}

bool SpoolerProducao::ProdutoDaTela(Valor codigo) const {
    return ProdutosDaTela.contains(QString::number(codigo.parteInteira()));
}

bool SpoolerProducao::ImpressoraDoProduto(Valor codigo, QString& modelo, QString& endereco) const {
    if (codigo <= Valor() || RotasImpressao.isEmpty()) return false;
    for (const QString& r : RotasImpressao) {
        const QStringList c = camposRota(r);
        // Codes are barcodes: read whole, a 13-digit code is no 32-bit number.
        bool ok = false;
        const qint64 rota = c[0].trimmed().toLongLong(&ok);
        if (c.size() < 2 || !ok || rota != codigo.parteInteira()) continue;
        modelo = c[1].section(u':', 0, 0);
        endereco = c[1].section(u':', 1);
        return true;
    }
    return false;
}

namespace {

bool comeca(const QString& modelo, std::initializer_list<const char*> nomes) {
    for (const char* n : nomes)
        if (modelo.startsWith(QLatin1String(n))) return true;
    return false;
}

bool adotaImpressoras() { return AdotaImpressorasDasRotas(); }

void esquecaImpressora() {
    if (!adotaImpressoras()) return;
    frmMain().ModeloImpressoraNF = 0;
    frmMain().EnderecoImpressoraNF.clear();
}

}  // namespace

bool SpoolerProducao::ProdutoImpressoAqui(Valor codigo) {
    EstadoMain& e = frmMain();
    if (!adotaImpressoras()) return ProdutoDaTela(codigo);
    QString modelo, endereco;
    if (!ImpressoraDoProduto(codigo, modelo, endereco)) return false;
    endereco = endereco.trimmed();
    if (!e.EnderecoImpressoraNF.trimmed().isEmpty()) return e.EnderecoImpressoraNF.trimmed() == endereco;
    e.EnderecoImpressoraNF = endereco;
    modelo = modelo.trimmed().toUpper();
    if (comeca(modelo, {"BEMATECH", "BEMA", "MP2000", "MP2500", "MP4000", "MP4200"})) {
        e.ModeloImpressoraNF = 11;
        e.ModeloBematechNF = 7;
        e.ImpressaoPDF = false;
        if (modelo.startsWith(QLatin1String("MP2000"))) e.ModeloBematechNF = 0;
        else if (modelo.startsWith(QLatin1String("MP2500"))) e.ModeloBematechNF = 8;
        else if (modelo.startsWith(QLatin1String("MP4000"))) e.ModeloBematechNF = 5;
        if (comeca(modelo, {"MP2000", "MP2500", "MP4000", "MP4200"})) e.PortaImpressoraNFAberta = false;
    } else if (comeca(modelo, {"URANO", "URA", "ZP250", "ZP300"})) {
        e.ModeloImpressoraNF = 27;
        e.ImpressaoPDF = false;
        if (modelo.startsWith(QLatin1String("ZP300"))) e.ModeloUranoNF = 1;
    } else if (modelo.startsWith(QLatin1String("ELGIN"))) {
        e.ModeloImpressoraNF = 28;
        e.ImpressaoPDF = false;
        e.PortaImpressoraNFAberta = false;
    }
    return true;
}

void SpoolerProducao::avisoFalhaServidorImpressao(const QString& identificacao) const {
    // Unattended: the notice closes by itself, and the window's switch silences it.
    if (UltimoEnderecoImpressao.isEmpty() || !TfrmServerImp_Spooler::instancia() || TfrmServerImp_Spooler::BloquearMensagemErro())
        return;
    TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"),
                                     QStringLiteral("Erro ao imprimir pedido ") + identificacao + QStringLiteral(".\r") +
                                         QStringLiteral("Endereço de impressão: ") + UltimoEnderecoImpressao +
                                         QStringLiteral(".\r\rVerifique se a impressora está ligada, online e com bobina."),
                                     bdOk, mrOk, 3, 2, mrOk);
}

bool SpoolerProducao::repitaImpressao(const QString& numero, int64_t chave, const QStringList& linhas, bool dialogoProprio) {
    anexeLinha(arquivoErros(), ReturnDataAtual() + u' ' + ReturnHoraAtual() + QStringLiteral(" (") + MaquinaProducao() +
                                   QStringLiteral("): IMPRESSORA RETORNOU ERRO DE IMPRESSA DA COMANDA SENHA ") + numero +
                                   QStringLiteral(" (INDEXFIELD ") + QString::number(chave) + u')');
    anexeLinha(arquivoErros(), linhas.join(QStringLiteral("\r\n")));
    const QString texto = QStringLiteral("Impressora retornou erro de impressão da senha ") + numero +
                          QStringLiteral("! Verifique se a impressora está ligada, on-line e com bobina.\r"
                                         "Deseja tentar a reimpressão da requisição");
    const bool denovo =
        dialogoProprio
            ? TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ERRO DE IMPRESSÃO"), texto, bdSim | bdNao, mrYes, 0, 0, 0) == mrYes
            : MostreDialogoMensagem(QStringLiteral("ERRO DE IMPRESSÃO"), texto, mtWarning, 0, mrYes, mbYes | mbNo) == mrYes;
    anexeLinha(arquivoErros(), denovo ? QStringLiteral("> MENSAGEM DE ERRO FOI APRESENTADA AO USUARIO QUE OPTOU POR "
                                                       "TENTAR A REIMPRESSAO DA COMANDA.")
                                      : QStringLiteral("> MENSAGEM DE ERRO FOI APRESENTADA AO USUARIO QUE OPTOU POR "
                                                       "DESCARTAR A REIMPRESSAO DA COMANDA."));
    anexeLinha(arquivoErros(), QStringLiteral(" "));
    return denovo;
}

QString SpoolerProducao::arquivoErros() const {
    return caminho(frmMain().PastaLog, QStringLiteral("REQUISICAO COZINHA ERRO IMPRESSAO - ") +
                                           ReturnDataAtual().mid(3, 2) + ReturnDataAtual().mid(6, 4) + QStringLiteral(".LOG"));
}

bool SpoolerProducao::ImprimaComanda(QStringList linhas) {
    if (linhas.isEmpty()) {
        esquecaImpressora();
        return true;
    }
    linhas << QString(comanda::Largura, u' ') << QString(comanda::Largura, u' ');
    if (linhas.first().contains(QLatin1String("ENTREG")) && !linhas.first().startsWith(QLatin1String("@BOLD")))
        linhas.first().prepend(QStringLiteral("@BOLD"));
    linhas << QStringLiteral("@CORTE");
    UltimoEnderecoImpressao = frmMain().EnderecoImpressoraNF.trimmed();
    const bool impresso = ImpNF::ImprimaLinhas(linhas, 1) == 0;
    if (!impresso)
        StatusLinha = QStringLiteral("Erro ao imprimir. Verifique se a impressora encontra-se ligada, on-line e com bobina!");
    if (frmMain().ModoServidorImpressao) {
        if (TfrmServerImp_Spooler* janela = TfrmServerImp_Spooler::instancia()) {
            QString texto = linhas.join(QStringLiteral("\r\n"));
            texto.remove(texto.indexOf(QLatin1String("@CORTE")), 6);
            if (const qsizetype b = texto.indexOf(QLatin1String("@BOLD")); b >= 0) texto.remove(b, 5);
            janela->AdicioneLog(texto, UltimoEnderecoImpressao, impresso ? QStringLiteral("Sucesso") : StatusLinha);
        }
    }
    esquecaImpressora();
    return impresso;
}

void SpoolerProducao::MESACOMANDA_IMPRESSORA_BusqueNovasRequisicoes() {
    Imprimiu = false;
    StatusLinha = QStringLiteral("Buscando novas requisições...");
    ConsultaPtr contas, itens;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(contas, t);
    t->SomenteLeitura = true;
    BD().FB_CriarQueryServerNaTransacao(itens, *t);
    contas->definaSQL(QStringList{QStringLiteral("select INDEXFIELD, IDENTIFICACAO, VENDEDOR, FOOD_LOCAL_ENTREGA"),
                                  QStringLiteral("from DOCAUX_MAIN"), QStringLiteral("where TIPO='0' and STATUS=0"),
                                  QStringLiteral("and BLOQUEADO_PDV = 0 order by INDEXFIELD asc")});
    if (!BD().FB_OpenQuery(*contas)) return;
    itens->definaSQL(QStringList{QStringLiteral("select INDEXFIELD, CODIGO_BARRAS, VENDEDOR, STATUS_ITEM, NUMERO_ITEM, QUANTIDADE,"),
                                 QStringLiteral("       DESCRICAO_ITEM, FOOD_CARACTERISTICA"), QStringLiteral("from DOCAUX_ITENS"),
                                 QStringLiteral("where INDEXFIELD = :INDEXFIELD "), QStringLiteral("  and FOOD_DATAHORA_IMPCOZ = 0"),
                                 QStringLiteral("order by VENDEDOR, NUMERO_ITEM asc")});
    struct Conta {
        int64_t chave;
        QString identificacao;
        int32_t entrega;
        QList<ItemRequisicao> itens;
    };
    QList<Conta> lidas;
    for (; !contas->eof(); contas->proximo()) {
        Conta c{contas->campo(QStringLiteral("INDEXFIELD")).inteiro64(), contas->campo(QStringLiteral("IDENTIFICACAO")).texto().trimmed(),
                contas->campo(QStringLiteral("FOOD_LOCAL_ENTREGA")).inteiro(), {}};
        itens->feche();
        itens->parametro(QStringLiteral("INDEXFIELD"), c.chave);
        if (!BD().FB_OpenQuery(*itens)) continue;
        for (; !itens->eof(); itens->proximo()) {
            ItemRequisicao i;
            i.codigo = itens->campo(QStringLiteral("CODIGO_BARRAS")).valor();
            QString modelo;
            if (!ImpressoraDoProduto(i.codigo, modelo, i.rota)) {
                // The print server has no printer for it: a production screen prints it.
                if (adotaImpressoras()) continue;
                // No route: the station's own printer, so the order still reaches a kitchen.
                i.rota.clear();
                frmMain().SystemLog(QStringLiteral("PRODUCAO - PRODUTO SEM ROTA DE IMPRESSAO: ") +
                                    QString::number(i.codigo.parteInteira()) + QStringLiteral(" (CONTA ") + c.identificacao + u')');
            }
            i.vendedor = itens->campo(QStringLiteral("VENDEDOR")).inteiro();
            i.numero = itens->campo(QStringLiteral("NUMERO_ITEM")).inteiro();
            i.cancelado = itens->campo(QStringLiteral("STATUS_ITEM")).texto().trimmed() == u"9";
            i.quantidade = itens->campo(QStringLiteral("QUANTIDADE")).valor();
            i.descricao = itens->campo(QStringLiteral("DESCRICAO_ITEM")).texto().trimmed();
            i.caracteristica = itens->campo(QStringLiteral("FOOD_CARACTERISTICA")).texto();
            c.itens << i;
        }
        if (!c.itens.isEmpty()) lidas << c;
    }
    itens->feche();
    contas->feche();
    t->desfaca();

    for (Conta& c : lidas) {
        std::stable_sort(c.itens.begin(), c.itens.end(), [](const ItemRequisicao& a, const ItemRequisicao& b) {
            return std::tie(a.vendedor, a.rota, a.numero) < std::tie(b.vendedor, b.rota, b.numero);
        });
        for (qsizetype inicio = 0; inicio < c.itens.size();) {
            qsizetype fim = inicio;
            while (fim < c.itens.size() && c.itens[fim].vendedor == c.itens[inicio].vendedor && c.itens[fim].rota == c.itens[inicio].rota)
                ++fim;
            QString garcom;
            ReturnNomeFuncionario_ByCodigoPemu(c.itens[inicio].vendedor, garcom);
            QStringList linhas{QStringLiteral("@BOLD") + esqComanda(29, QStringLiteral("COMANDA: ") + c.identificacao) +
                                   dirComanda(19, dataHoraComanda(ReturnSegundosServidor())),
                               esqComanda(comanda::Largura, garcom)};
            if (c.entrega > 0) linhas << esqComanda(20, QStringLiteral("ENTREGA: ") + QString::number(c.entrega));
            linhas << tracoComanda() << esqComanda(10, QStringLiteral("QTD")) + esqComanda(38, QStringLiteral("PRODUTO")) << tracoComanda();
            QList<int32_t> numeros;
            for (qsizetype k = inicio; k < fim; ++k) {
                const ItemRequisicao& i = c.itens[k];
                ProdutoImpressoAqui(i.codigo);  // the print server adopts the group's printer
                numeros << i.numero;
                if (i.cancelado) linhas << QString(10, u' ') + esqComanda(38, QStringLiteral("*** ITEM ABAIXO FOI CANCELADO ***"));
                linhas << QStringLiteral("@BOLD") + esqComanda(10, qtdComanda(i.quantidade)) + esqComanda(38, i.descricao);
                QStringList notas;
                QuebreTextoLinhas(CaracteristicasFood(i.caracteristica), 38, notas);
                for (const QString& n : notas)
                    if (!n.trimmed().isEmpty()) linhas << QString(10, u' ') + esqComanda(38, n);
                if (i.cancelado) linhas << QString(10, u' ') + esqComanda(38, QString(33, u'*'));
            }
            bool impresso = false;
            for (;;) {
                impresso = ImprimaComanda(linhas);
                if (!impresso && frmMain().ModoServidorImpressao) avisoFalhaServidorImpressao(c.identificacao);
                if (impresso || frmMain().ModoServidorImpressao) break;
                if (!repitaImpressao(c.identificacao, c.chave, linhas, false)) break;
            }
            if (impresso) {
                Imprimiu = true;
                // Marked sent only once printed: a failed ticket is tried again next cycle.
                ConsultaPtr q;
                TransacaoPtr tm;
                BD().FB_CriarQueryServer(q, tm);
                if (tm->inicie()) {
                    q->definaSQL(QStringLiteral("update DOCAUX_ITENS set FOOD_DATAHORA_IMPCOZ = -1 where INDEXFIELD = :INDEXFIELD "
                                                "and FOOD_DATAHORA_IMPCOZ <= 0 and NUMERO_ITEM = :NUMERO_ITEM"));
                    bool ok = true;
                    for (const int32_t n : numeros) {
                        q->parametro(QStringLiteral("INDEXFIELD"), c.chave);
                        q->parametro(QStringLiteral("NUMERO_ITEM"), n);
                        ok = ok && q->execute();
                    }
                    if (!ok || !tm->confirme()) tm->desfaca();
                }
            }
            inicio = fim;
        }
    }
    StatusLinha.clear();
}

namespace {

// The order-call width of the tickets' numbers; a longer number is never cut.
QString zerosComanda(const QString& numero) {
    const int32_t n = TextoToInteiro(numero);
    const QString texto = QString::number(n);
    return texto.size() >= 8 ? texto : IntToStrZeros(8, n);
}

struct GrupoMonitor {
    int64_t chave = -1;
    QString identificacao;
    Valor ultimaAlteracao;
    int32_t vendedor = 0;
    int32_t entrega = 0;
    QStringList linhas;
};

}  // namespace

void SpoolerProducao::BusqueComandasContas(ProducaoComandas& producao) {
    StatusLinha = QStringLiteral("Buscando novas requisições...");
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringList{
        QStringLiteral("select DOCAUX_MAIN.INDEXFIELD,"), QStringLiteral("       DOCAUX_MAIN.IDENTIFICACAO,"),
        QStringLiteral("       DOCAUX_MAIN.DATAHORA_ABERTURA,"), QStringLiteral("       DOCAUX_MAIN.FOOD_LOCAL_ENTREGA,"),
        QStringLiteral("       DOCAUX_MAIN.DATAHORA_ULTIMA_ALTERACAO,"), QStringLiteral("       DOCAUX_ITENS.CODIGO_BARRAS,"),
        QStringLiteral("       DOCAUX_ITENS.STATUS_ITEM,"), QStringLiteral("       DOCAUX_ITENS.VENDEDOR,"),
        QStringLiteral("       DOCAUX_ITENS.NUMERO_ITEM,"), QStringLiteral("       DOCAUX_ITENS.QUANTIDADE,"),
        QStringLiteral("       DOCAUX_ITENS.DESCRICAO_ITEM,"), QStringLiteral("       DOCAUX_ITENS.FOOD_CARACTERISTICA,"),
        QStringLiteral("       DOCAUX_ITENS.STATUS_PRODUCAO,"), QStringLiteral("       DOCAUX_ITENS.DATAHORA_SEQUENCIA_PEDIDO,"),
        QStringLiteral("       DOCAUX_ITENS.FOOD_DATAHORA_IMPCOZ"), QStringLiteral("from DOCAUX_MAIN"),
        QStringLiteral("join DOCAUX_ITENS on DOCAUX_ITENS.INDEXFIELD = DOCAUX_MAIN.INDEXFIELD"),
        QStringLiteral("where DOCAUX_MAIN.TIPO = '0'"), QStringLiteral("  and DOCAUX_MAIN.STATUS = '0'"),
        QStringLiteral("  and DOCAUX_ITENS.STATUS_PRODUCAO <> :STATUS_PRODUCAO"), QStringLiteral("  and BLOQUEADO_PDV = 0"),
        // The first load of a monitor also takes back what it had taken (999) before it stopped.
        reconstruido_ ? QStringLiteral("  and FOOD_DATAHORA_IMPCOZ = -1")
                      : QStringLiteral("  and (FOOD_DATAHORA_IMPCOZ = -1 or FOOD_DATAHORA_IMPCOZ = 999)"),
        QStringLiteral("order by DOCAUX_ITENS.DATAHORA_SEQUENCIA_PEDIDO,"), QStringLiteral("         DOCAUX_MAIN.INDEXFIELD,"),
        QStringLiteral("         DOCAUX_ITENS.VENDEDOR,"), QStringLiteral("         DOCAUX_ITENS.NUMERO_ITEM asc")});
    q->parametro(QStringLiteral("STATUS_PRODUCAO"), 9);
    if (!BD().FB_OpenQuery(*q)) return;
    QList<QPair<int64_t, int32_t>> tomados;
    GrupoMonitor grupo;
    const auto imprima = [&] {
        if (grupo.linhas.isEmpty()) return;
        QString garcom;
        ReturnNomeFuncionario_ByCodigoPemu(grupo.vendedor, garcom);
        QStringList ticket{QStringLiteral("@BOLD") + esqComanda(22, QStringLiteral("COMANDA: ") + zerosComanda(grupo.identificacao)) +
                               dirComanda(19, dataHoraComanda(grupo.ultimaAlteracao > Valor() ? grupo.ultimaAlteracao
                                                                                               : ReturnSegundosServidor())),
                           esqComanda(comanda::Largura, garcom)};
        if (grupo.entrega > 0) ticket << esqComanda(20, QStringLiteral("ENTREGA: ") + QString::number(grupo.entrega));
        ticket << tracoComanda() << esqComanda(10, QStringLiteral("QTD")) + esqComanda(38, QStringLiteral("PRODUTO")) << tracoComanda();
        ticket << grupo.linhas;
        // The monitor never asks: a failed ticket is logged and the load goes on.
        if (!ImprimaComanda(ticket)) {
            anexeLinhas(arquivoErros(), {ticket.value(0), ticket.value(1),
                                         QStringLiteral("> ERRO DE IMPRESSAO DA COMANDA DO MONITOR - IMPRESSAO DESCARTADA."),
                                         QStringLiteral(" ")});
        }
        grupo.linhas.clear();
    };
    for (; !q->eof(); q->proximo()) {
        const int64_t chave = q->campo(QStringLiteral("INDEXFIELD")).inteiro64();
        const Valor alteracao = q->campo(QStringLiteral("DATAHORA_ULTIMA_ALTERACAO")).valor();
        if (chave != grupo.chave || alteracao != grupo.ultimaAlteracao) imprima();
        Valor pedido = q->campo(QStringLiteral("DATAHORA_SEQUENCIA_PEDIDO")).valor();
        if (pedido <= Valor()) pedido = q->campo(QStringLiteral("DATAHORA_ABERTURA")).valor();
        grupo.chave = chave;
        grupo.ultimaAlteracao = alteracao;
        grupo.vendedor = q->campo(QStringLiteral("VENDEDOR")).inteiro();
        grupo.entrega = q->campo(QStringLiteral("FOOD_LOCAL_ENTREGA")).inteiro();
        grupo.identificacao = q->campo(QStringLiteral("IDENTIFICACAO")).texto().trimmed();
        if (!ProdutoImpressoAqui(q->campo(QStringLiteral("CODIGO_BARRAS")).valor())) continue;
        const Valor sequencia = q->campo(QStringLiteral("DATAHORA_SEQUENCIA_PEDIDO")).valor();
        int indice = producao.Comandas.IndiceComanda(int32_t(chave), sequencia);
        if (indice < 0) {
            producao.Comandas.AdicioneComanda(int32_t(chave), TextoToInteiro(grupo.identificacao), QString::number(grupo.entrega), 0,
                                              alteracao, sequencia, grupo.vendedor, ReturnSegundosServidor());
            indice = producao.Comandas.quantidade() - 1;
        }
        TComanda& comanda = producao.Comandas.Comanda(indice);
        if (comanda.DataHoraUltimaAlteracao != alteracao) {
            comanda.Itens.clear();
            comanda.DataHoraUltimaAlteracao = alteracao;
            comanda.LocalEntrega = QString::number(grupo.entrega);
            comanda.Redesenhar = true;
        }
        const int32_t numero = q->campo(QStringLiteral("NUMERO_ITEM")).inteiro();
        if (producao.Comandas.ItemComanda(indice, numero)) continue;
        const bool jaTomado = q->campo(QStringLiteral("FOOD_DATAHORA_IMPCOZ")).valor() == Valor::deInteiro(999);
        if (!jaTomado) tomados.append({chave, numero});
        TItemComanda item;
        item.IndexField = int32_t(chave);
        item.Status = q->campo(QStringLiteral("STATUS_ITEM")).texto().trimmed() == u"9" ? 9 : 0;
        item.LocalEntrega = QString::number(grupo.entrega);
        item.Caracteristicas = q->campo(QStringLiteral("FOOD_CARACTERISTICA")).texto();
        item.Descricao = q->campo(QStringLiteral("DESCRICAO_ITEM")).texto().trimmed();
        item.Quantidade = q->campo(QStringLiteral("QUANTIDADE")).valor();
        item.DataHoraPedido = pedido;
        item.NumeroItem = numero;
        item.Vendedor = grupo.vendedor;
        item.StatusProducao = q->campo(QStringLiteral("STATUS_PRODUCAO")).inteiro();
        // An item taken back went to the kitchen already: no second monitor ticket.
        if (!jaTomado) {
            if (item.Status != 0) grupo.linhas << QStringLiteral("***ITEM CANCELADO****");
            grupo.linhas << QStringLiteral("@BOLD") + esqComanda(10, qtdComanda(item.Quantidade)) + esqComanda(38, item.Descricao);
            QStringList notas;
            QuebreTextoLinhas(CaracteristicasFood(item.Caracteristicas), 38, notas);
            for (const QString& n : notas)
                if (!n.trimmed().isEmpty()) grupo.linhas << QString(10, u' ') + esqComanda(38, n);
            if (item.Status != 0) grupo.linhas << QString(21, u'*');
        }
        producao.Comandas.AdicioneItem(&comanda, item);
    }
    q->feche();
    t->desfaca();
    reconstruido_ = true;
    imprima();
    // Taken by this monitor: no other monitor loads them again.
    if (!tomados.isEmpty()) {
        ConsultaPtr m;
        TransacaoPtr tm;
        BD().FB_CriarQueryServer(m, tm);
        if (tm->inicie()) {
            m->definaSQL(QStringLiteral("update DOCAUX_ITENS set FOOD_DATAHORA_IMPCOZ = 999 where INDEXFIELD = :INDEXFIELD and "
                                        "FOOD_DATAHORA_IMPCOZ <= 0 and NUMERO_ITEM = :NUMERO_ITEM"));
            bool ok = true;
            for (const auto& [chave, numero] : tomados) {
                m->parametro(QStringLiteral("INDEXFIELD"), chave);
                m->parametro(QStringLiteral("NUMERO_ITEM"), numero);
                ok = ok && m->execute();
            }
            if (!ok || !tm->confirme()) tm->desfaca();
        }
    }
    for (int i = 0; i < producao.Comandas.quantidade(); ++i)
        producao.Comandas.Comanda(i).Estado = CalculeEstadoComanda(producao.Comandas.Comanda(i));
    producao.Comandas.OrdeneComandas();
    StatusLinha.clear();
}
