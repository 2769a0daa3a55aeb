// The fueling pages of the terminals: the seller's (or a nozzle's) unpaid fuelings from the
// automation database, the one chosen reserved for the terminal with its payment choices, and the
// nozzle entry pages. The automation database is reached only through the connection of the
// terminals' own thread; every value goes into the statements as a parameter.
#include "handheld/servico_pos.h"

#include "common/calendario.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "data/consulta.h"

#include <QFile>

using pagina::Esc;

namespace {

const QString VendedorNaoInformado = QStringLiteral("Vendedor NAO foi informado na etapa anterior!");
const QString ErroSQLAutomacao = QStringLiteral("Erro SQL com o banco de dados da AUTOMACAO!");

QString Dois(int32_t n) { return IntToStrZeros(2, n); }

struct Abastecimento {
    int32_t id = 0, data = 0, hora = 0;
    QString hexa, modalidade;
    Valor volume, ppl, valor;
};

// "PADRAO" (with or without its accent) is the pump's own price: no payment form tied.
QString ModalidadeAtada(const QString& modalidade) {
    const QString m = UpperCaseAcentuado(modalidade.trimmed());
    return m == QLatin1String("PADRAO") || m == QStringLiteral("PADRÃO") ? QString() : m;
}

}  // namespace

bool ServicoPOS::vendedorInformado(const QString& chave, QString& msg, QString* login) {
    const QString nome = sessoes_.VendedorLogado(chave);
    if (nome.isEmpty() || sessoes_.LeiaCampoSessao(chave, QStringLiteral("VENDEDOR_CODIGOPEMU")).toInt() <= 0) {
        msg = VendedorNaoInformado;
        return false;
    }
    if (login != nullptr) *login = nome;
    return true;
}

bool ServicoPOS::ReserveAbastecimento(const QString& chave, int32_t id, QString& msg) {
    msg.clear();
    const int32_t marca = CodigoReservaPOS(chave).toInt();
    const int32_t atual = TBDAut::instancia().SelecionarAbastecimento(id, marca);
    if (atual == marca) return true;
    if (atual < 9001)
        msg = QStringLiteral("Abastecimento<br>selecionado pelo<br>PDV ") + QString::number(atual) + QLatin1Char('.');
    else
        msg = QStringLiteral("Abastecimento<br>selecionado pelo<br>POS ") + QString::number(atual - 9000) +
              QLatin1Char('.');
    return false;
}

void ServicoPOS::LibereAbastecimentosReservados(const QString& chave) {
    if (BD().FB_ConexaoAUTDaThread() == nullptr) return;
    TBDAut::instancia().LiberarSelecoesPDV(CodigoReservaPOS(chave).toInt());
}

bool ServicoPOS::ExibaAbastecimentosPendentes(int32_t bico, const QString& chave, QString& msg, PaginaTerminal& p) {
    msg.clear();
    sessoes_.ExcluaCamposSessao(chave, QStringLiteral("CLIENTE_"));
    sessoes_.ExcluaCamposSessao(chave, QStringLiteral("CORRENTISTA_"));
    const QString login = sessoes_.VendedorLogado(chave);
    if (login.isEmpty()) return PaginaLogin(chave, p);
    const int32_t vendedor = sessoes_.LeiaCampoSessao(chave, QStringLiteral("VENDEDOR_CODIGOPEMU")).toInt();
    const int32_t escolhido = sessoes_.LeiaCampoSessao(chave, QStringLiteral("ABASTECIMENTO_INDEXFIELD")).toInt();
    LibereAbastecimentosReservados(chave);

    Conexao* automacao = BD().FB_ConexaoAUTDaThread();
    if (automacao == nullptr) {
        msg = ErroSQLAutomacao;
        return false;
    }
    const bool toque = terminais_.EhTerminalTelaToque(chave);
    const QString marcaLogin = QStringLiteral("> ") + Esc(login);
    if (escolhido <= 0 && bico > 0 && !EhCodigoGerente(QString::number(vendedor)) &&
        !config_.VendaPorBicoBicos.trimmed().isEmpty()) {
        const QString lista = QLatin1Char(',') + config_.VendaPorBicoBicos.trimmed() + QLatin1Char(',');
        if (!lista.contains(QLatin1Char(',') + QString::number(bico) + QLatin1Char(',')) &&
            !lista.contains(QLatin1Char(',') + Dois(bico) + QLatin1Char(','))) {
            msg = QStringLiteral("O bico ") + QString::number(bico) +
                  QStringLiteral(" não está<br>configurado para<br>permitir venda direta<br>sem identificação<br>do vendedor.");
            return false;
        }
    }

    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(automacao, q, t);
    const Valor agora = BD().FB_DataHoraServidor(*q);
    q->feche();
    const QString primeiros = QStringLiteral("select first ") + QString::number(config_.QdeAbastecimentosVendedor) +
                              QStringLiteral(" * from ABASTECIMENTOS");
    // A fueling the module wrote without a paid amount has none paid.
    const QString pendente = QStringLiteral("DELETED <> 'T' and CODIGO_CUPOM_BAIXA <= 0 and coalesce(VALOR_PAGO, 0) = 0");
    if (escolhido > 0) {
        q->definaSQL({primeiros, QStringLiteral("where ") + pendente, QStringLiteral("and INDEXFIELD = :ID"),
                      QStringLiteral("order by INDEXFIELD desc")});
        q->parametro(QStringLiteral("ID"), escolhido);
    } else if (bico <= 0) {
        q->definaSQL({primeiros, QStringLiteral("where CODIGO_VENDEDOR = :VENDEDOR and ") + pendente,
                      QStringLiteral("order by INDEXFIELD desc")});
        q->parametro(QStringLiteral("VENDEDOR"), vendedor);
    } else {
        const QString hexa = config_.Precos != nullptr ? config_.Precos->CodigoHexaDoBico(bico) : QString();
        q->definaSQL({primeiros, QStringLiteral("where BICO = :BICO and ") + pendente,
                      QStringLiteral("order by INDEXFIELD desc")});
        q->parametro(QStringLiteral("BICO"), hexa);
    }
    QList<Abastecimento> lista;
    if (!BD().FB_OpenQuery(*q)) {
        msg = ErroSQLAutomacao;
        return false;
    }
    for (; !q->eof(); q->proximo()) {
        Abastecimento a;
        a.id = q->campo(QStringLiteral("INDEXFIELD")).inteiro();
        a.hexa = q->campo(QStringLiteral("BICO")).texto();
        a.volume = q->campo(QStringLiteral("VOLUME")).valor();
        a.ppl = q->campo(QStringLiteral("PPL")).valor();
        a.valor = q->campo(QStringLiteral("VALOR")).valor();
        a.modalidade = q->campo(QStringLiteral("MODALIDADE_PGTO")).texto();
        a.data = q->campo(QStringLiteral("DATA")).inteiro();
        a.hora = q->campo(QStringLiteral("HORA")).inteiro();
        lista << a;
    }
    q->feche();
    t->confirme();

    if (lista.isEmpty()) {
        if (bico > 0)
            msg = marcaLogin + (toque ? QStringLiteral(",<br>nenhum abastecimento pendente encontrado<br>no bico ")
                                      : QStringLiteral(",<br>nenhum<br>abastecimento<br>pendente<br>encontrado<br>no bico ")) +
                  QString::number(bico) + QLatin1Char('!');
        else
            msg = marcaLogin + (toque ? QStringLiteral(",<br>nenhum abastecimento pendente encontrado!")
                                      : QStringLiteral(",<br>nenhum<br>abastecimento<br>pendente<br>encontrado!"));
        return false;
    }
    const QString b = Esc(base());
    const QString formulario = QStringLiteral("<form method=\"GET\" action=\"") + b + QStringLiteral("veruzid.php/req\">");
    const QString retornar = QStringLiteral("<a href=\"") + b + QStringLiteral("veruzid.php/\">") +
                             (toque ? QStringLiteral("Retornar") : AlinheTextoEsquerda(QStringLiteral("Retornar"), 20)) +
                             QStringLiteral("</a>");

    if (lista.size() > 1) {
        p.clear();
        pagina::CabecalhoHTML(p);
        p << formulario << QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"pgab_selecaoabast\">")
          << QStringLiteral("<input type=\"hidden\" name=\"caller\" value=\"PGAB\">")
          << pagina::Banner(QStringLiteral("POS PEMU SISTEMAS")) << pagina::Banner(QStringLiteral("ABASTECIMENTOS"))
          << QStringLiteral("<p>");
        int linhas = 4, mostrados = 0;
        for (const Abastecimento& a : lista) {
            const BicoPorHexa n = LocalizeBicoPorHexa(a.hexa);
            if (!n.encontrado) continue;
            const QString valor = QStringLiteral("R$ ") + ValorToTexto(a.valor);
            const QString texto =
                toque ? QStringLiteral("BICO ") + AlinheTextoEsquerda(Dois(n.numero) + QStringLiteral(" - ") + n.sigla, 18) +
                            AlinheTextoDireita(valor, 16)
                      : AlinheTextoEsquerda(Dois(n.numero) + QLatin1Char(' ') + n.sigla, 10) + AlinheTextoDireita(valor, 10);
            p << QStringLiteral("<a href=\"") + b + QStringLiteral("veruzid.php/req?action=PGAB_SEL_AB&abindexfield=") +
                     QString::number(a.id) + QStringLiteral("\">") + Esc(texto) + QStringLiteral("</a>");
            ++linhas;
            ++mostrados;
        }
        if (mostrados == 0) {
            msg = Esc(login) + (toque ? QStringLiteral(",<br>nenhum abastecimento  pendente encontrado!")
                                      : QStringLiteral(",<br>nenhum<br>abastecimento<br>pendente<br>encontrado!"));
            p.clear();
            return false;
        }
        for (; linhas < 12; ++linhas) p << QStringLiteral("<p>");
        p << retornar << QStringLiteral("</form>");
        pagina::RodapeHTML(p);
        return true;
    }

    const Abastecimento& a = lista.first();
    if (!ReserveAbastecimento(chave, a.id, msg)) return false;
    const BicoPorHexa n = LocalizeBicoPorHexa(a.hexa);
    const QString sigla = n.encontrado ? n.sigla : QStringLiteral("N/D");
    const QString modalidade = ModalidadeAtada(a.modalidade);
    sessoes_.GraveSessao(
        chave, QStringLiteral("MAIN_PGAB"),
        {QStringLiteral("ABASTECIMENTO_INDEXFIELD"), QStringLiteral("ABASTECIMENTO_HEXA"), QStringLiteral("ABASTECIMENTO_BICO"),
         QStringLiteral("ABASTECIMENTO_BICO_INDEXFIELD"), QStringLiteral("ABASTECIMENTO_BICO_DESCRICAO"),
         QStringLiteral("ABASTECIMENTO_COMBUSTIVEL_SIGLA"), QStringLiteral("ABASTECIMENTO_COMBUSTIVEL_CODIGOPEMU"),
         QStringLiteral("ABASTECIMENTO_VOLUME"), QStringLiteral("ABASTECIMENTO_PPL"), QStringLiteral("ABASTECIMENTO_VALOR"),
         QStringLiteral("MODALIDADE_PGTO")},
        {QString::number(a.id), a.hexa, QString::number(n.numero), QString::number(n.indice),
         n.encontrado ? n.descricao : QStringLiteral("DESC.NAO DISP."), sigla, QString::number(n.combustivel),
         ValorToTexto3Dec(a.volume), ValorToTexto3Dec(a.ppl), ValorToTexto(a.valor), modalidade});
    const bool antigo = config_.MinutosAbastecimentosTerminados > 0 &&
                        agora - DiaSerialMinutosToSegundos(a.data, a.hora) >
                            Valor::deInteiro(int64_t(config_.MinutosAbastecimentosTerminados) * 60);

    p.clear();
    pagina::CabecalhoHTML(p);
    p << formulario << QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"pgab_showabast\">")
      << QStringLiteral("<input type=\"hidden\" name=\"caller\" value=\"PGAB\">")
      << pagina::Banner(QStringLiteral("POS PEMU SISTEMAS"))
      << AlinheTextoEsquerda(QStringLiteral("- PGTO ABASTECIMENTO -"), 21) + QStringLiteral("<br>");
    const QString volume = ValorToTexto3Dec(a.volume), ppl = ValorToTexto3Dec(a.ppl), valor = ValorToTexto(a.valor);
    if (toque)
        p << QStringLiteral("BICO ") + Dois(n.numero) + QStringLiteral(" - ") + Esc(sigla) + QStringLiteral("<br>")
          << QString(9, QLatin1Char(' ')) + AlinheTextoDireita(volume + QStringLiteral("L/M3"), 20) + QStringLiteral(" x R$") +
                 AlinheTextoDireita(ppl, 9) + QStringLiteral("<br>")
          << QString(42, QLatin1Char(' ')) + QStringLiteral("= R$") + AlinheTextoDireita(valor, 9) + QStringLiteral("<br>");
    else
        p << QStringLiteral("> Bico: ") + Dois(n.numero) + QStringLiteral(" - ") + Esc(sigla) + QStringLiteral("<br>")
          << QStringLiteral(">   L/M3") + AlinheTextoDireita(volume, 9) + QStringLiteral("<br>")
          << QStringLiteral(">   x R$") + AlinheTextoDireita(ppl, 9) + QStringLiteral("<br>")
          << QStringLiteral(">   = R$") + AlinheTextoDireita(valor, 9) + QStringLiteral("<br>");
    p << QStringLiteral("<p>");
    const auto link = [&](const char* texto, const char* acao) {
        p << QStringLiteral("<a href=\"") + b + QStringLiteral("veruzid.php/req?action=") + QLatin1String(acao) +
                 QStringLiteral("\">") + AlinheTextoEsquerda(QString::fromUtf8(texto), 20) + QStringLiteral("</a>");
    };
    const bool restrito = terminais_.EhSmartphone(chave) || terminais_.EhGPOS700Nenhum(chave);
    const bool debitoOuDinheiro =
        config_.BicosDebitoDinheiro != nullptr && config_.BicosDebitoDinheiro->BicoLiberadoPOS(a.hexa);
    if (debitoOuDinheiro) {
        if (antigo)
            p << QStringLiteral("<p>");
        else
            link("Pagar no DEBITO", "PGAB_TEFDEB");
        if (!config_.DesabilitarDinheiro) link("Pagar em DINHEIRO", "PGAB_DINHEIRO");
    } else {
        if (antigo) {
            p << QStringLiteral("<p>") << QStringLiteral("<p>");
        } else {
            if (!restrito) {
                link("Pagar no CREDITO", "PGAB_TEFCRE");
                link("Pagar no DEBITO", "PGAB_TEFDEB");
            }
            if (config_.CarteiraDigitalAtiva && !terminais_.TerminalSemCarteiraDigital(chave))
                link("Carteira Digital", "PGAB_CARDIG");
        }
        if (!config_.DesabilitarDinheiro) link("Pagar em DINHEIRO", "PGAB_DINHEIRO");
        if (!config_.ArquivoFrota.isEmpty() && QFile::exists(config_.ArquivoFrota)) link("Pagar com FROTA", "PGAB_TEFFRT");
        if (antigo || config_.ModuloVarnel)
            p << QStringLiteral("<p>");
        else
            link("Pagamento CLIENTE", "PGAB_CC");
    }
    if (modalidade == QLatin1String("DIN")) {
        pagina::RemovaLinhasComTexto(p, QStringLiteral("action=PGAB_TEFDEB"));
        pagina::RemovaLinhasComTexto(p, QStringLiteral("action=PGAB_TEFCRE"));
    } else if (modalidade == QLatin1String("DEB")) {
        pagina::RemovaLinhasComTexto(p, QStringLiteral("action=PGAB_DINHEIRO"));
        pagina::RemovaLinhasComTexto(p, QStringLiteral("action=PGAB_TEFCRE"));
    } else if (modalidade == QLatin1String("CRE")) {
        pagina::RemovaLinhasComTexto(p, QStringLiteral("action=PGAB_DINHEIRO"));
        pagina::RemovaLinhasComTexto(p, QStringLiteral("action=PGAB_TEFDEB"));
    }
    if (antigo)
        p << QStringLiteral("<p>");
    else
        link("Dados consumidor", "PGAB_IDCLI");
    p << retornar << QStringLiteral("</form>");
    pagina::RodapeHTML(p);
    return true;
}

bool ServicoPOS::SelecioneAbastecimento(const QString& chave, const RequisicaoTerminal& r, QString& msg,
                                        PaginaTerminal& p) {
    if (sessoes_.VendedorLogado(chave).isEmpty()) return PaginaLogin(chave, p);
    if (!vendedorInformado(chave, msg)) return false;
    const int32_t id = r.valor(QStringLiteral("QUERY.ABINDEXFIELD=")).trimmed().toInt();
    sessoes_.GraveSessao(chave, QStringLiteral("MAIN"), {QStringLiteral("ABASTECIMENTO_INDEXFIELD")}, {QString::number(id)});
    return ExibaAbastecimentosPendentes(0, chave, msg, p);
}

bool ServicoPOS::PaginaCalculoPrecoBico(const QString& chave, PaginaTerminal& p, QString& msg) {
    if (!vendedorInformado(chave, msg)) return false;
    p.clear();
    pagina::CabecalhoHTML(p);
    p << QStringLiteral("<form method=\"GET\" action=\"") + Esc(base()) + QStringLiteral("veruzid.php\">")
      << QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"calc_precobico\">")
      << pagina::Banner(QStringLiteral("POS PEMU SISTEMAS")) << pagina::Banner(QStringLiteral("PRECOS POR FORMA"))
      << QStringLiteral("> Informe o numero<br>") << QStringLiteral("> do bico:<br>")
      << QStringLiteral("<input type=\"text\" name=\"bico\" value=\"\">") << QStringLiteral("<br>")
      << QStringLiteral("<p>") << QStringLiteral("<p>")
      << QStringLiteral("<input type=\"submit\" name=\"btnGo\" value=\"Avancar\">")
      << QStringLiteral("<a href=\"") + Esc(base()) + QStringLiteral("veruzid.php/req?action=MAINMENU\">( ") +
             AlinheTextoEsquerda(QStringLiteral("Retornar"), 17) + QStringLiteral(")</a>")
      << QStringLiteral("</form>");
    pagina::RodapeHTML(p);
    return true;
}

bool ServicoPOS::PaginaPrecoDiferenciadoBico(const QString& chave, PaginaTerminal& p, QString& msg) {
    if (!vendedorInformado(chave, msg)) return false;
    const QString versao = terminais_.VersaoTerminal(chave);
    const bool teclado = !(versao.startsWith(QLatin1String("B03")) || versao.startsWith(QLatin1String("03")));
    p.clear();
    pagina::CabecalhoHTML(p);
    p << QStringLiteral("<form method=\"GET\" action=\"") + Esc(base()) + QStringLiteral("veruzid.php\">")
      << QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"preco_dif_bico\">")
      << pagina::Banner(QStringLiteral("POS PEMU SISTEMAS")) << pagina::Banner(QStringLiteral("PREÇOS POR FORMA"))
      << pagina::Banner(QStringLiteral("  DE PAGAMENTO")) << QStringLiteral("<p>")
      << QStringLiteral("Informe o número do<br>") << QStringLiteral("bico de abastecimento<br>")
      << QStringLiteral("que será utilizado:<br>")
      << (teclado ? QStringLiteral("<input type=\"text\" name=\"bico\" value=\"\" maxlength=\"2\" data-swex-keymap=\"numeric\">")
                  : QStringLiteral("<input type=\"text\" name=\"bico\" value=\"\">"))
      << QStringLiteral("<br>") << QStringLiteral("<p>") << QStringLiteral("<p>")
      << QStringLiteral("<input type=\"submit\" name=\"btnGo\" value=\"Avancar\">")
      << QStringLiteral("<a href=\"") + Esc(base()) + QStringLiteral("veruzid.php/req?action=MAINMENU\">( ") +
             AlinheTextoEsquerda(QStringLiteral("Retornar"), 17) + QStringLiteral(")</a>")
      << QStringLiteral("</form>");
    pagina::RodapeHTML(p);
    return true;
}

// Another seller's code chosen inside a flow takes no password: only a manager logged in on the
// terminal may hand the flow to another seller.
int32_t ServicoPOS::DefinaVendedor(const QString& chave, const RequisicaoTerminal& r, QString& msg) {
    if (!vendedorInformado(chave, msg)) return 0;
    if (!ehGerenteDaSessao(chave)) {
        msg = QStringLiteral("Somente o(a) gerente<br>pode definir o<br>vendedor(a)!");
        return 0;
    }
    QString login;
    const int32_t codigo = r.valor(QStringLiteral("QUERY.IDENTIFICACAO=")).trimmed().toInt();
    return registreVendedor(chave, codigo, r.valor(QStringLiteral("QUERY.CALLER=")), msg, login);
}

bool ServicoPOS::PaginaBicoDesejado(const QString& chave, PaginaTerminal& p) {
    const QString vendedor = sessoes_.VendedorLogado(chave);
    if (vendedor.isEmpty()) return PaginaLogin(chave, p);
    const QString b = Esc(base());
    p.clear();
    pagina::CabecalhoHTML(p);
    p << QStringLiteral("<form method=\"GET\" action=\"") + b + QStringLiteral("veruzid.php/req\">")
      << QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"PGAB_SHOWABAST_BICO\">")
      << QStringLiteral("- ") + AlinheTextoEsquerda(QStringLiteral("POS PEMU SISTEMAS"), 18) + QStringLiteral("-<br>")
      << QStringLiteral("- ") + AlinheTextoEsquerda(QStringLiteral("BICO DESEJADO"), 18) + QStringLiteral("-<br>")
      << QStringLiteral("> ") + Esc(AlinheTextoEsquerda(vendedor, 21)) + QStringLiteral("<br>") << QStringLiteral("<p>");
    const bool toque = terminais_.EhTerminalTelaToque(chave);
    if (toque)
        p << QStringLiteral("Informe o número do bico desejado:")
          << QStringLiteral("<input type=\"text\" maxlength=\"3\" data-swex-keymap=\"numeric\" name=\"NUMERO_BICO\"><br>");
    else
        p << QStringLiteral("> Informe o numero<br>") << QStringLiteral("> do bico:<br>")
          << QStringLiteral("<input type=\"text\" name=\"NUMERO_BICO\"><br>");
    p << QStringLiteral("<p>") << QStringLiteral("<p>") << QStringLiteral("<p>")
      << QStringLiteral("<input type=\"submit\" name=\"btnGo\" value=\"Localizar\"><br>");
    if (toque)
        p << QStringLiteral("<a href=\"") + b + QStringLiteral("veruzid.php/req?action=MAINMENU\">Retornar</a>");
    else
        p << QStringLiteral("<a href=\"") + b + QStringLiteral("veruzid.php/req?action=MAINMENU\">( ") +
                 AlinheTextoEsquerda(QStringLiteral("Retornar"), 17) + QStringLiteral(")</a>");
    p << QStringLiteral("</form>");
    pagina::RodapeHTML(p);
    return true;
}

bool ServicoPOS::atendaAbastecimentos(const QString& acao, RequisicaoTerminal& r, PaginaTerminal& p, bool& resultado) {
    const QString chave = r.terminal();
    QString msg;
    const auto responda = [&](bool ok, const char* acaoFalha) {
        if (!ok) pagina::PaginaMensagem(base(), QLatin1String(acaoFalha), msg, p);
        resultado = ok;
        return true;
    };
    const auto de = [&](const char* nome) { return acao == QLatin1String(nome); };
    if (de("PGAB_SEL_AB")) return responda(SelecioneAbastecimento(chave, r, msg, p), "MAIN");
    if (de("MAIN_PGAB")) return responda(ExibaAbastecimentosPendentes(0, chave, msg, p), "MAIN");
    if (de("MAIN_PGAB_BICO")) return responda(PaginaBicoDesejado(chave, p), "MAIN");
    if (de("MAIN_CC_GETOP")) return responda(MenuCorrentista(chave, p, msg), "MAIN");
    if (acao.startsWith(QLatin1String("CC_GET_DADOS_ADIC"))) {
        QString forma;
        for (const char* f : {"DIN", "DEB", "CRE"})
            if (acao.contains(QStringLiteral("|FORMAPG=") + QLatin1String(f))) forma = QLatin1String(f);
        return responda(PaginaDadosAdicionaisCorrentista(chave, forma, p, msg), "MAIN");
    }
    if (de("CC_CHECK_DADOS_ADIC")) {
        if (ConfiraDadosAdicionaisCorrentista(chave, r, msg)) {
            resultado = AtendaRequisicao(QStringLiteral("PGAB_TEFDEB"), r, p);
            return true;
        }
        return responda(false, "CC_GET_DADOS_ADIC");
    }
    if (de("CC_CONSULTA")) return responda(PaginaConsultaCorrentista(chave, p, msg), "MAIN");
    if (de("PGAB_CC")) return responda(PaginaPagamentoCorrentista(chave, p, msg), "MAIN");
    if (de("CC_SHOW_CONSULTA")) return responda(ExibaConsultaCorrentista(chave, r, p, msg), "MAIN");
    if (de("PGAB_SHOWABAST_BICO")) {
        const int32_t bico = r.valor(QStringLiteral("QUERY.NUMERO_BICO=")).trimmed().toInt();
        if (bico < 1) {
            resultado = AtendaRequisicao(QStringLiteral("MAIN"), r, p);
            return true;
        }
        return responda(ExibaAbastecimentosPendentes(bico, chave, msg, p), "MAIN");
    }
    if (de("PGAB_SETVENDEDOR")) {
        if (DefinaVendedor(chave, r, msg) > 0) {
            resultado = AtendaRequisicao(QStringLiteral("PGAB_SHOWABAST"), r, p) && false;
            return true;
        }
        return responda(false, "MAIN_PGAB");
    }
    if (de("PGAB_SHOWABAST")) return responda(ExibaAbastecimentosPendentes(0, chave, msg, p), "MAIN_PGAB");
    if (de("PGAB_IDCLI")) return responda(PaginaIdentificacaoCliente(chave, p, msg), "PGAB_SHOWABAST");
    if (de("MAIN_CALC")) return responda(PaginaCalculoPrecoBico(chave, p, msg), "MAINMENU");
    if (de("MAIN_PRECO_DIF")) return responda(PaginaPrecoDiferenciadoBico(chave, p, msg), "MAINMENU");
    if (de("PGAB_GETCLIENTE")) {
        if (IdentifiqueCliente(chave, r, msg)) {
            resultado = AtendaRequisicao(QStringLiteral("PGAB_CONFIRMACAO_CLIENTE"), r, p);
            return true;
        }
        return responda(false, "PGAB_IDCLI");
    }
    if (de("PGAB_CONFIRMACAO_CLIENTE")) return responda(PaginaConfirmacaoCliente(chave, p, msg), "PGAB_IDCLI");
    return false;
}
