#include "dfe/formularios/listagem_dfe.h"

#include "cash/caixas.h"
#include "cash/turnos.h"
#include "common/arquivos_opcoes.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/placa_email_ip.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "dfe/externo/biblioteca_dfe.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/dfe_main.h"
#include "registry/employees/funcionarios.h"

#include <optional>

namespace {

constexpr int MinutosReimpressaoLivre = 30;

const QString FormatoMomentoDFe = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// How long ago the document was issued, each end on one clock: from the authority's receipt time
// in its protocol (written with its offset) to this computer's now, which the authority keeps
// near its own (it refuses a document dated too far off); without a protocol (a SAT CF-e, a
// contingency document not yet transmitted) the request's age on the database server's clock,
// which stamped it. An age that comes out negative is unknown, and why: nothing may be judged.
struct IdadeDFe {
    std::optional<qint64> segundos;
    QString atraso;  // the clock behind the document, when unknown
    QString acerte;  // the machine whose clock to set
};

IdadeDFe idadeDFe(const QDateTime& emissao, qint64 idadeServidor, const QString& xmlRetorno) {
    IdadeDFe r;
    const QString recebimento =
        xmlRetorno.trimmed().isEmpty()
            ? QString()
            : ReturnRestoItemPrefixo(bibliotecaDFe().ReturnDadosXml(xmlRetorno), QStringLiteral("NFE.PROCNFE.DHRECBTO="))
                  .trimmed();
    const QDateTime recebido = QDateTime::fromString(recebimento, Qt::ISODate);
    if (recebido.isValid()) {
        const QDateTime agora = relogio().agora();
        if (recebido <= agora) r.segundos = recebido.secsTo(agora);
        else
            r.atraso = QStringLiteral("O relógio deste computador (") + agora.toString(FormatoMomentoDFe) +
                       QStringLiteral(") está atrasado em relação ao recebimento do documento selecionado pela SEFAZ (") +
                       recebido.toLocalTime().toString(FormatoMomentoDFe) + QStringLiteral(").");
        r.acerte = QStringLiteral("do computador");
        return r;
    }
    if (idadeServidor >= 0) r.segundos = idadeServidor;
    else
        r.atraso = QStringLiteral("O relógio do servidor de banco de dados está atrasado em relação à emissão do "
                                  "documento selecionado (") +
                   emissao.toString(FormatoMomentoDFe) + QStringLiteral(").");
    r.acerte = QStringLiteral("do servidor de banco de dados");
    return r;
}

QString cancelamentoRelogioAtrasadoDFe(const IdadeDFe& idade) {
    return idade.atraso + QStringLiteral(" Não é possível saber há quanto tempo ele foi emitido: acerte a data e a hora ") +
           idade.acerte + QStringLiteral(" antes de cancelá-lo.");
}

// The request's age on the database server's clock, as a column of the selection.
const char* const IdadeNoServidor = "datediff(second from DFE_MAIN.SOLICITACAO_DATAHORA to current_timestamp) as IDADE";

qint64 idadeDaColuna(const Campo& c) { return c.nulo() ? -1 : c.inteiro64(); }

QString sqlListagemDFe(int modo, bool filtro, const QList<int32_t>& cupons) {
    QStringList sql{QStringLiteral("select first :QTDE DFE_MAIN.INDEXFIELD, DFE_MAIN.INDEXFIELD_CUPOM_MAIN, "
                                   "DFE_MAIN.INDEXFIELD_DFE_CANCELAMENTO, DFE_MAIN.NUMERONF, DFE_MAIN.MODELO, DFE_MAIN.SERIE, "
                                   "DFE_MAIN.SOLICITACAO_DATAHORA, DFE_MAIN.SOLICITACAO_ESTACAO, DFE_MAIN.STATUS, "
                                   "DFE_MAIN.XML_RETORNO, CUPOM_MAIN.COD_CAIXA, CUPOM_MAIN.TOTAL, ") +
                        QLatin1String(IdadeNoServidor),
                    QStringLiteral("from DFE_MAIN"),
                    QStringLiteral("inner join CUPOM_MAIN on DFE_MAIN.indexfield_cupom_main = CUPOM_MAIN.indexfield")};
    if (modo == 2) {
        // Keys are integers the caller gave: written as numbers, never as text from outside.
        QStringList chaves;
        for (const int32_t c : cupons) chaves << QString::number(c);
        sql << QStringLiteral("where DFE_MAIN.INDEXFIELD_CUPOM_MAIN IN (") + chaves.join(QStringLiteral(", ")) + u')';
    } else {
        sql << QStringLiteral("where DFE_MAIN.STATUS in (:ST1, :ST2, :ST3, :ST4)");
        if (modo == 1) sql << QStringLiteral("  and CUPOM_MAIN.COD_CAIXA = :COD_CAIXA");
    }
    if (filtro) sql << QStringLiteral("  and DFE_MAIN.SOLICITACAO_ESTACAO = :SOLICITACAO_ESTACAO");
    if (modo != 2) sql << QStringLiteral("order by") << QStringLiteral("  DFE_MAIN.INDEXFIELD desc");
    return sql.join(u'\n');
}

}  // namespace

const QStringList ListagemDFe::Cabecalhos = {QStringLiteral("Nº"),   QStringLiteral("Modelo"), QStringLiteral("Série"),
                                             QStringLiteral("Data"), QStringLiteral("Hora"),   QStringLiteral("PDV"),
                                             QStringLiteral("ST"),   QStringLiteral("Valor R$")};
const QList<int> ListagemDFe::Quantidades = {200, 500, 1000};

QString LinhaListagemDFe::coluna(int c) const {
    switch (c) {
    case 0: return QString::number(Numero);
    case 1: return DFe_NomeDoModelo(Modelo);
    case 2: return Serie > 0 ? QString::number(Serie).rightJustified(3, u'0') : QStringLiteral("--");
    case 3: return DataHora.toString(QStringLiteral("dd/MM/yyyy"));
    case 4: return DataHora.toString(QStringLiteral("HH:mm:ss"));
    case 5: return Estacao;
    case 6: return Cancelado ? QStringLiteral("C") : QStringLiteral("N");
    case 7: return ValorToTextoMilhar(2, Total);
    default: return {};
    }
}

ListagemDFe::ListagemDFe(int modo, int32_t turno, const QList<int32_t>& cupons)
    : Modo(modo), turno_(turno), cupons_(cupons) {
    Titulo = modo == 1 ? QStringLiteral("  Últimos documentos emitidos no caixa") : QStringLiteral("  Últimos documentos emitidos");
    Acao = modo == 0 ? QStringLiteral("F4 - Reimprimir DANFE") : modo == 1 ? QStringLiteral("F4 - Cancelar")
                                                                          : QStringLiteral("F4 - Selecionar");
    LeiaOpcoesCancelamentoDFe(CancelamentoPDV, TempoLimiteCancelamento);
}

bool ListagemDFe::Carregue() {
    EstadoMain& m = frmMain();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    const bool filtro = !Filtro.isEmpty();
    q->definaSQL(sqlListagemDFe(Modo, filtro, cupons_));
    q->parametro(QStringLiteral("QTDE"), Quantidade);
    if (Modo != 2) {
        q->parametro(QStringLiteral("ST1"), StatusDFe::Emitido);
        q->parametro(QStringLiteral("ST2"), StatusDFe::ContingenciaTransmitido);
        q->parametro(QStringLiteral("ST3"), StatusDFe::EmitidoContingencia);
        q->parametro(QStringLiteral("ST4"), StatusDFe::ContingenciaRejeitado);
        if (Modo == 1) q->parametro(QStringLiteral("COD_CAIXA"), turno_);
    }
    if (filtro) q->parametro(QStringLiteral("SOLICITACAO_ESTACAO"), Filtro);
    m.ProcessandoAbrir(QStringLiteral("Listando os últimos ") + QString::number(Quantidade) +
                       QStringLiteral(" documentos emitidos, aguarde..."));
    if (!BD().FB_OpenQuery(*q)) {
        t->desfaca();
        m.ProcessandoFechar();
        MostreMensagem(QStringLiteral("Não foi possível retornar os ultimos documentos emitidos"));
        return false;
    }
    Linhas.clear();
    QStringList estacoes;
    for (; !q->eof(); q->proximo()) {
        LinhaListagemDFe l;
        const auto c = [&](const char* nome) { return q->campo(QString::fromLatin1(nome)); };
        l.ID = c("INDEXFIELD").inteiro();
        l.Cupom = c("INDEXFIELD_CUPOM_MAIN").inteiro();
        l.Cancelado = c("INDEXFIELD_DFE_CANCELAMENTO").inteiro() > 0;
        l.Numero = c("NUMERONF").inteiro();
        l.Modelo = c("MODELO").inteiro();
        l.Serie = c("SERIE").inteiro();
        l.DataHora = c("SOLICITACAO_DATAHORA").dataHora();
        l.IdadeServidor = idadeDaColuna(c("IDADE"));
        l.Estacao = c("SOLICITACAO_ESTACAO").texto().trimmed();
        l.Status = c("STATUS").inteiro();
        l.XML = DFe_TextoXML(c("XML_RETORNO").bytes());
        l.Turno = c("COD_CAIXA").inteiro();
        l.Total = c("TOTAL").valor();
        Linhas << l;
        if (!filtro && !estacoes.contains(l.Estacao)) estacoes << l.Estacao;
    }
    q->feche();
    t->confirme();
    Selecionada = Linhas.isEmpty() ? -1 : int(Linhas.size()) - 1;
    if (!filtro) {
        estacoes.sort();
        Estacoes = estacoes.size() > 1 ? QStringList{QStringLiteral("(TODOS)")} + estacoes : QStringList{};
    }
    m.ProcessandoFechar();
    return true;
}

void ListagemDFe::MudeQuantidade(int quantidade) {
    Quantidade = Quantidades.contains(quantidade) ? quantidade : 200;
    Carregue();
}

void ListagemDFe::MudeFiltro(const QString& estacao) {
    Filtro = estacao == QLatin1String("(TODOS)") ? QString() : estacao;
    ListaFiltro = false;
    Carregue();
}

ListagemDFe::Detalhes ListagemDFe::DetalhesSelecionada() const {
    Detalhes d;
    if (Selecionada < 0 || Selecionada >= Linhas.size()) return d;
    const LinhaListagemDFe& l = Linhas.at(Selecionada);
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select CLIENTE_NOME, PLACA, VENDEDOR_COD, COD_CAIXA from CUPOM_MAIN where INDEXFIELD = :I"));
    q->parametro(QStringLiteral("I"), l.Cupom);
    int32_t vendedor = 0, turno = 0;
    if (BD().FB_OpenQuery(*q) && !q->eof()) {
        d.Cliente = q->campo(QStringLiteral("CLIENTE_NOME")).texto().trimmed();
        d.Placa = q->campo(QStringLiteral("PLACA")).texto().trimmed();
        vendedor = q->campo(QStringLiteral("VENDEDOR_COD")).inteiro();
        turno = q->campo(QStringLiteral("COD_CAIXA")).inteiro();
    }
    q->feche();
    t->confirme();
    if (d.Cliente.isEmpty()) {
        d.Cliente = QStringLiteral("NÃO IDENTIFICADO");
        d.ClienteNaoIdentificado = true;
    }
    if (!PlacaValida(d.Placa)) {
        d.Placa = QStringLiteral("NÃO INFORMADA");
        d.PlacaNaoInformada = true;
    }
    if (vendedor > 0) ReturnNomeFuncionario_ByIndex(vendedor, d.Vendedor);
    RegCaixaTotal caixaTotal;
    if (turno > 0 && LeiaCaixaTotal(turno, caixaTotal)) {
        ReturnNomeFuncionario_ByIndex(caixaTotal.leia<"RESPONSAVEL">(), d.Responsavel);
        RegCaixa caixa;
        if (LeiaRegCaixa(caixaTotal.leia<"CAIXA">(), caixa)) d.Turno = caixa.leia<"DESCRICAO">().trimmed();
    }
    return d;
}

void ListagemDFe::F1() { PainelXML = !PainelXML && Selecionada >= 0; }

void ListagemDFe::Espaco() {
    PainelLocalizar = true;
    LocalizarNumero.clear();
    LocalizarValor.clear();
}

void ListagemDFe::F4() {
    if (PainelLocalizar) {
        Localize();
        return;
    }
    if (Modo == 0) Reimprima();
    else if (Modo == 1) Cancele();
    else Selecione();
}

void ListagemDFe::Escape() {
    if (PainelLocalizar) PainelLocalizar = false;
    else if (PainelXML) PainelXML = false;
    else if (ListaFiltro) ListaFiltro = false;
    else Resultado = 1;
}

bool ListagemDFe::Localize() {
    const int32_t numero = LocalizarNumero.trimmed().toInt();
    const Valor valor = TextoToValor(LocalizarValor.trimmed());
    if (numero <= 0 && valor <= Valor()) return false;
    const int n = int(Linhas.size());
    for (int passo = 1; passo <= n; ++passo) {
        const int i = (Selecionada + passo) % n;
        const bool achou = numero > 0 ? Linhas.at(i).Numero == numero : Linhas.at(i).Total == valor;
        if (achou) {
            Selecionada = i;
            PainelLocalizar = false;
            LocalizarNumero.clear();
            LocalizarValor.clear();
            return true;
        }
    }
    MostreMensagem(QStringLiteral("Nenhum documento encontrado!"));
    return false;
}

void ListagemDFe::Reimprima() {
    if (Selecionada < 0 || Selecionada >= Linhas.size()) return;
    if (!DentroDeCaixa || !DentroDeCaixa()) {
        MostreErro(QStringLiteral("A reimpressão só poderá ser realizada dentro de um caixa"));
        return;
    }
    const LinhaListagemDFe& l = Linhas.at(Selecionada);
    const IdadeDFe idade = idadeDFe(l.DataHora, l.IdadeServidor, l.XML);
    if (!idade.segundos) {
        MostreMensagem(QStringLiteral("ATENÇÃO\r\r") + idade.atraso +
                       QStringLiteral(" Para a REIMPRESSÃO será necessária a autorização por senha do(a) responsável "
                                      "pelo caixa."));
        if (!SenhaResponsavel || !SenhaResponsavel()) return;
    } else if (*idade.segundos > qint64(MinutosReimpressaoLivre) * 60) {
        MostreMensagem(QStringLiteral("ATENÇÃO\r\rPara REIMPRESSÃO de documento fiscal emitido há mais de 30 minutos, será "
                                      "necessária a autorização por senha do(a) responsável pelo caixa."));
        if (!SenhaResponsavel || !SenhaResponsavel()) return;
    }
    if (Reimpressao) Reimpressao(l.ID);
    Resultado = 1;
}

void ListagemDFe::Cancele() {
    if (CaixaIndisponivel && CaixaIndisponivel()) return;
    if (Selecionada < 0 || Selecionada >= Linhas.size() || Linhas.at(Selecionada).Numero <= 0) return;
    const LinhaListagemDFe& l = Linhas.at(Selecionada);
    if (l.Status == StatusDFe::ContingenciaRejeitado) {
        MostreMensagem(QStringLiteral("O status atual da nota fiscal selecionada (") + DFe_StatusDescricao(l.Status) +
                       QStringLiteral(") não permite cancelamento!"));
        return;
    }
    if (l.Cancelado) {
        MostreMensagem(QStringLiteral("A nota fiscal selecionada já está cancelada!"));
        return;
    }
    // Real elapsed time, not the day count of the program's calendar.
    const IdadeDFe idade = idadeDFe(l.DataHora, l.IdadeServidor, l.XML);
    if (!idade.segundos) {
        MostreMensagem(cancelamentoRelogioAtrasadoDFe(idade));
        return;
    }
    const qint64 minutos = *idade.segundos / 60;
    const int tipo = DFe_TipoDoModelo(l.Modelo);
    if ((tipo == TipoDFe::NFCe || tipo == TipoDFe::SAT) && minutos > TempoLimiteCancelamento) {
        MostreMensagem(QStringLiteral("A nota fiscal selecionada, foi emitida a mais de ") +
                       MinutosToHora(TempoLimiteCancelamento) +
                       QStringLiteral(" minuto(s). O seu cancelamento não será permitido."));
        return;
    }
    if (tipo == TipoDFe::NFe && minutos > 24 * 60) {
        MostreMensagem(QStringLiteral("A nota fiscal selecionada, foi emitida a mais de 24 horas. O seu cancelamento não "
                                      "será permitido."));
        return;
    }
    if (CanceleCupom) CanceleCupom(l.Cupom);
    Resultado = 1;
}

void ListagemDFe::Selecione() {
    const int32_t cupom = Selecionada >= 0 && Selecionada < Linhas.size() ? Linhas.at(Selecionada).Cupom : 0;
    if (cupom <= 0) MostreMensagem(QStringLiteral("Nenhum documento encontrado!"));
    ValorRetorno = cupom;
    Resultado = 1;
}

void LeiaOpcoesCancelamentoDFe(bool& cancelamentoPDV, int& tempoLimite) {
    cancelamentoPDV = false;
    tempoLimite = 30;
    const LeituraOpcoes leitura = CarregueArquivoOpcoes(QStringLiteral("WC6169073.PEMU"));
    if (!leitura.lido()) return;
    const QStringList& linhas = leitura.linhas;
    for (const QString& l : linhas) {
        const QString chave = l.section(u'=', 0, 0).trimmed().toUpper();
        const QString valor = l.section(u'=', 1).trimmed();
        if (chave == QLatin1String("HABILITARCANCELAMENTOPDV"))
            cancelamentoPDV = valor.toUpper() == QLatin1String("T") || valor.toUpper() == QLatin1String("S") ||
                              valor == QLatin1String("1");
        else if (chave == QLatin1String("TEMPOLIMITECANCNFCE") && valor.toInt() > 0)
            tempoLimite = valor.toInt();
    }
}

bool VerifiquePrazoCancelamentoDFe(int32_t cupom) {
    const int32_t id = DFe_RetorneIDAutorizadoDoCupom(cupom);
    if (id <= 0) return true;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    q->definaSQL(QStringLiteral("select MODELO, SOLICITACAO_DATAHORA, XML_RETORNO, ") + QLatin1String(IdadeNoServidor) +
                 QStringLiteral(" from DFE_MAIN where INDEXFIELD = :ID"));
    q->parametro(QStringLiteral("ID"), id);
    if (!BD().FB_OpenQuery(*q) || q->eof()) return true;
    const int modelo = q->campo(QStringLiteral("MODELO")).inteiro();
    // Real elapsed time: the program's calendar counts every month as 31 days.
    const QDateTime emissao = q->campo(QStringLiteral("SOLICITACAO_DATAHORA")).dataHora();
    const IdadeDFe idade = idadeDFe(emissao, idadeDaColuna(q->campo(QStringLiteral("IDADE"))),
                                    DFe_TextoXML(q->campo(QStringLiteral("XML_RETORNO")).bytes()));
    q->feche();
    t->confirme();
    if (!idade.segundos) {
        MostreErro(cancelamentoRelogioAtrasadoDFe(idade));
        return false;
    }
    const qint64 segundos = *idade.segundos;
    if (modelo == 65) {
        bool cancelamentoPDV = false;
        int limite = 0;
        LeiaOpcoesCancelamentoDFe(cancelamentoPDV, limite);
        if (segundos > qint64(limite) * 60) {
            MostreErro(QStringLiteral("A nota fiscal selecionada foi emitida a mais de ") + MinutosToHora(limite) +
                       QStringLiteral(" minuto(s). O seu cancelamento não será permitido."));
            return false;
        }
    } else if (segundos > 86400) {
        MostreErro(QStringLiteral("A nota fiscal selecionada foi emitida a mais de 24 horas. O seu cancelamento não será "
                                  "permitido."));
        return false;
    }
    return true;
}
