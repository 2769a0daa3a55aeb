// Work that pays nothing: the card application's administrative functions (its menu, receipt
// reprints, the cancellation of a card transaction), each a page the terminal's browser submits at
// once to the bridge's card script; and the refund of a paid digital-wallet order with its printed
// proof. Beside them the rows of the dispatcher for the reports, periods and prices.
#include "handheld/servico_pos.h"

#include "common/calendario.h"
#include "common/erro.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"

#include <QVector>

#include <memory>

using pagina::Esc;

namespace admin_pag_det {

// A failure the routine foresaw: its text is shown as it is.
struct FalhaTratada {
    QString texto;
};

QString Titulo(const char* texto, int largura = 18) {
    return QStringLiteral("- ") + AlinheTextoEsquerda(QString::fromUtf8(texto), largura) + QStringLiteral("-<br>");
}

QString Retornar(const QString& base, int largura, const char* fim) {
    return QStringLiteral("<a href=\"") + Esc(base) + QStringLiteral("veruzid.php\">( ") +
           AlinheTextoEsquerda(QStringLiteral("Retornar"), largura) + QLatin1String(fim);
}

QString Erro(const std::exception& e) {
    if (const auto* s = dynamic_cast<const ErroSistema*>(&e)) return s->mensagem();
    return QString::fromUtf8(e.what());
}

}  // namespace admin_pag_det

bool ServicoPOS::PaginaTEFAdministrativo(PaginaTerminal& p, int modalidade) {
    using namespace admin_pag_det;
    const bool administrativo = modalidade == 0;
    p.clear();
    pagina::CabecalhoHTML(p);
    p << QStringLiteral("<form name=\"frmMain\" action=\"") + Esc(base()) +
             (administrativo ? QStringLiteral("getsitef_trn2.php") : QStringLiteral("getsitef_trn3.php")) +
             QStringLiteral("\" method=\"SITEF\">");
    if (administrativo)
        p << QStringLiteral("> TEF ADMINISTRATIVO<br><p><p>")
          << QStringLiteral("<input type=\"hidden\" name=\"TIPO_TRN\" value=\"2\">");
    else
        p << QStringLiteral("> REIMPRESSÃO<br><p><p>")
          << QStringLiteral("<input type=\"hidden\" name=\"TIPO_TRN\" value=\"3\"><input type=\"hidden\" name=\"MOD_TRN\" value=\"") +
                 QString::number(modalidade) + QStringLiteral("\">");
    p << QStringLiteral("<input type=\"submit\" value=\"Executar\">")
      << (administrativo ? Retornar(base(), 17, ")</a>") : Retornar(base(), 16, " )</a>")) << QStringLiteral("</form>")
      << QStringLiteral("<script type=\"text/javascript\">") << QStringLiteral("document.frmMain.submit();")
      << QStringLiteral("</script>");
    pagina::RodapeHTML(p);
    return true;
}

bool ServicoPOS::CarteiraDigital_InformeCarrinho(const QString& chave, QString& msg, PaginaTerminal& p) {
    using namespace admin_pag_det;
    msg.clear();
    p.clear();
    pagina::CabecalhoHTML(p);
    p << QStringLiteral("<form name=\"frmMain\" action=\"") + Esc(base()) + QStringLiteral("veruzid.php\" method=\"GET\">")
      << QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"PGAB_CARDIG_CONFIRMAR\">")
      << Titulo("POS PEMU SISTEMAS") << Titulo("CART. DIG. ESTORNO", 19) << QStringLiteral("<p>")
      << (terminais_.EhTerminalTelaToque(chave) ? QStringLiteral("> Informe o número do carrinho:<br>")
                                                : QStringLiteral("> Informe o nº carrinho:<br>"))
      << QStringLiteral("<input type=\"text\" name=\"NUM_CARRINHO\" maxlength=\"10\" data-swex-keymap=\"numeric\">")
      << QStringLiteral("<input type=\"submit\" value=\"Executar\">") << Retornar(base(), 17, ")</a>")
      << QStringLiteral("</form>");
    pagina::RodapeHTML(p);
    return true;
}

bool ServicoPOS::CarteiraDigital_ConfirmeEstorno(const QString& chave, const RequisicaoTerminal& r, QString& msg,
                                                 PaginaTerminal& p) {
    using namespace admin_pag_det;
    try {
        const QString digitado = r.valor(QStringLiteral("QUERY.NUM_CARRINHO="));
        bool ok = false;
        const int32_t carrinho = digitado.trimmed().toInt(&ok);
        if (!ok || carrinho <= 0)
            throw FalhaTratada{QStringLiteral("Nenhum pedido encontrado com o carrinho informado: ") + Esc(digitado)};
        // A new refund lets go of the order an earlier one left at the terminal.
        terminais_.DefinaPedidoEstornoTerminal(chave, nullptr);
        std::shared_ptr<TItauPedido> pedido = TItauPedido::LocalizePorCarrinho(carrinho, conexaoServidor_);
        if (!pedido) throw FalhaTratada{QStringLiteral("Pedido não encontrado na base dados.")};
        if (pedido->idPedido.isEmpty()) throw ErroSistema(QStringLiteral("Pedido selecionado inválido, não possui identificação."));
        if (pedido->transacaoId.isEmpty())
            throw FalhaTratada{QStringLiteral("Esse pedido não pode ser estornado, identificação da transação não encontrada.")};
        terminais_.DefinaPedidoEstornoTerminal(chave, pedido);
        QString data, hora;
        SegundosToDataHoraTextos(pedido->dataHoraCriacao, data, hora);
        p.clear();
        pagina::CabecalhoHTML(p);
        p << QStringLiteral("<form name=\"frmMain\" action=\"") + Esc(base()) + QStringLiteral("veruzid.php\" method=\"GET\">")
          << Titulo("POS PEMU SISTEMAS") << Titulo("CART. DIG. ESTORNO", 19) << QStringLiteral("<p>")
          << QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"PGAB_CARDIG_ESTORNO\">")
          << QStringLiteral("> Nº CARRINHO:<br>") + QString::number(pedido->carrinhoId) + QStringLiteral("<br>")
          << QStringLiteral("> DATA:<br> ") + data + QStringLiteral("<br>") << QStringLiteral("> HORA:<br> ") + hora + QStringLiteral("<br>")
          << QStringLiteral("> STATUS:<br>") + Esc(pedido->status) + QStringLiteral("<br>")
          << QStringLiteral("> VALOR DESCONTO:<br>") + ValorToTexto(pedido->valorDesconto) + QStringLiteral("<br>")
          << QStringLiteral("> VALOR PREMIO:<br>") + ValorToTexto(pedido->valorPremio) + QStringLiteral("<br>")
          << QStringLiteral("> VALOR:<br>") + ValorToTexto(pedido->valor) + QStringLiteral("<br>") << QStringLiteral("<br>")
          << QStringLiteral("<input type=\"submit\" value=\"Estornar\">") << Retornar(base(), 17, ")</a>")
          << QStringLiteral("</form>");
        pagina::RodapeHTML(p);
        return true;
    } catch (const FalhaTratada& f) {
        msg = f.texto;
        frmMain().SystemLog(QStringLiteral("Falha ao consultar carrinho: ") + f.texto);
    } catch (const std::exception& e) {
        msg = QStringLiteral("Falha ao consultar carrinho:<br>") + Esc(Erro(e));
        frmMain().SystemLog(QStringLiteral("Falha ao consultar carrinho: ") + Erro(e));
    }
    pagina::PaginaMensagem(base(), QStringLiteral("MAIN"), msg, p);
    return false;
}

bool ServicoPOS::CarteiraDigital_Estorne(const QString& chave, QString& msg, PaginaTerminal& p) {
    using namespace admin_pag_det;
    try {
        const std::shared_ptr<TItauPedido> pedido = terminais_.PedidoEstornoTerminal(chave);
        if (!pedido || pedido->transacaoId.isEmpty() || !config_.Carteira)
            throw FalhaTratada{QStringLiteral("Informações do pedido são inválidas para impressão.")};
        config_.Carteira->cliente.EstorneTransacao(*pedido);
        // A refund the wallet refused is not stored.
        if (pedido->status != StatusPedidoItau::Cancelado) throw FalhaTratada{QStringLiteral("Falha ao tentar estornar o pedido.")};
        pedido->GraveRegistro();
        p.clear();
        pagina::CabecalhoHTML(p);
        p << QStringLiteral("<form method=\"GET\" action=\"") + Esc(base()) + QStringLiteral("veruzid.php/req\">")
          << QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"PGAB_CARDIG_ESTORNO_IMPRIMIR\">")
          << Titulo("POS PEMU SISTEMAS") << Titulo("ATENCAO!!!") << QStringLiteral("<p>")
          << QStringLiteral("Pedido do carrinho: ") + QString::number(pedido->carrinhoId) + QStringLiteral("<br>")
          << QStringLiteral("Estornado com sucesso!<p>") << QStringLiteral("<input type=\"submit\" value=\"Ok\">")
          << QStringLiteral("</form>");
        pagina::RodapeHTML(p);
        return true;
    } catch (const FalhaTratada& f) {
        msg = f.texto;
        frmMain().SystemLog(QStringLiteral("Falha ao estornar pedido: ") + f.texto);
    } catch (const std::exception& e) {
        msg = QStringLiteral("Falha ao estornar pedido:<br>");
        frmMain().SystemLog(QStringLiteral("Falha ao estornar pedido: ") + Erro(e));
    }
    pagina::PaginaMensagem(base(), QStringLiteral("MAIN"), msg, p);
    return false;
}

bool ServicoPOS::CarteiraDigital_ImprimaEstorno(const QString& chave, QString& msg, PaginaTerminal& p) {
    using namespace admin_pag_det;
    const std::shared_ptr<TItauPedido> pedido = terminais_.PedidoEstornoTerminal(chave);
    if (!pedido) {
        msg = QStringLiteral("Informações do pedido são inválidas para impressão.");
        frmMain().SystemLog(QStringLiteral("Falha ao imprimir compravante de estorno da carteira digital: ") + msg);
        pagina::PaginaMensagem(base(), QStringLiteral("MAIN"), msg, p);
        return false;
    }
    QString data, hora;
    SegundosToDataHoraTextos(pedido->dataHoraCriacao, data, hora);
    const auto titulo = [](const char* t) {
        return QStringLiteral("- ") + AlinheTextoEsquerda(QString::fromUtf8(t), 18) + QStringLiteral("-");
    };
    const QStringList linhas{titulo("POS PEMU SISTEMAS"),
                             titulo("ATENCAO!!!"),
                             QStringLiteral(" "),
                             QStringLiteral(" CARRINHO N°: ") + QString::number(pedido->carrinhoId),
                             QStringLiteral(" DATA: ") + data,
                             QStringLiteral(" HORA: ") + hora,
                             QStringLiteral(" STATUS: ") + pedido->status,
                             QStringLiteral(" VALOR DESCONTO: ") + ValorToTexto(pedido->valorDesconto),
                             QStringLiteral(" VALOR PREMIO: ") + ValorToTexto(pedido->valorPremio),
                             QStringLiteral(" VALOR: ") + ValorToTexto(pedido->valor),
                             QStringLiteral(" "),
                             QStringLiteral(" "),
                             QLatin1Char(' ') + ReturnDataAtual() + QLatin1Char(' ') + ReturnHoraAtual(),
                             QStringLiteral(" ESTORNADO COM SUCESSO!"),
                             QStringLiteral(" "),
                             QStringLiteral(" "),
                             QStringLiteral(" "),
                             QStringLiteral(" ")};
    return ImprimaComprovante(chave, linhas, msg, p);
}

bool ServicoPOS::ImprimaComprovante(const QString& chave, const QStringList& linhas, QString& msg, PaginaTerminal& p) {
    using namespace admin_pag_det;
    if (linhas.isEmpty() || !PaginaMenuPrincipal(chave, p)) {
        msg = linhas.isEmpty() ? QStringLiteral("Não possui dados para impressão.")
                               : QStringLiteral("Falha ao imprimir compravante carteira digital<br>");
        frmMain().SystemLog(QStringLiteral("Falha ao imprimir compravante de estorno: ") + msg);
        pagina::PaginaMensagem(base(), QStringLiteral("MAIN"), msg, p);
        return false;
    }
    const QString rodape = p.takeLast();
    p << QStringLiteral("<form name=\"frmIMP\" action=\"") + Esc(base()) + QStringLiteral("veruzid.php/req\">")
      << QStringLiteral("<PRE> </PRE>");
    for (const QString& l : linhas) p << QStringLiteral("<PRE>") + Esc(l) + QStringLiteral("</PRE>");
    for (int i = 0; i < 4; ++i) p << QStringLiteral("<PRE> </PRE>");
    p << QStringLiteral("</form>") << rodape;
    return true;
}

bool ServicoPOS::atendaResumosPrecos(const QString& acao, RequisicaoTerminal& r, PaginaTerminal& p, bool& resultado) {
    using namespace admin_pag_det;
    const QString chave = r.terminal();
    QString msg;
    const auto responda = [&](bool ok, const char* acaoFalha) {
        if (!ok) pagina::PaginaMensagem(base(), QLatin1String(acaoFalha), msg, p);
        resultado = ok;
        return true;
    };
    const auto de = [&](const char* nome) { return acao == QLatin1String(nome); };
    // An option the settings keep for the manager is refused to anyone else, whatever address
    // the terminal sends: the menus only hide it.
    const ConfigPOS& c = config_;
    const bool restrita = ((de("RELAT_ENCNOW") && c.SoGerentePosicaoEncerrantes) ||
                           (de("RELAT_RESVEN") && c.SoGerenteResumoVendedor) || (de("RELAT_RESPOS") && c.SoGerenteResumoPOS) ||
                           ((de("ENCPOS_MAIN") || de("ENCPOS_EXEC")) && c.SoGerenteEncerramentoPOS) ||
                           (acao.startsWith(QLatin1String("MAIN_TEFADM")) && c.SoGerenteTEFAdministrativo)) &&
                          !ehGerenteDaSessao(chave);
    if (restrita) {
        msg = QStringLiteral("Opcao restrita<br>ao gerente!");
        return responda(false, acao.startsWith(QLatin1String("ENCPOS")) ? "MAIN_OUTROS" : "MAIN");
    }
    if (de("RELAT_ENCNOW")) return responda(PaginaPosicaoEncerrantes(chave, p, msg), "MAIN");
    if (de("RELAT_RESVEN")) return responda(PaginaResumoVendas(chave, 0, msg, p, true), "MAIN");
    if (de("RELAT_RESPOS")) return responda(PaginaResumoVendas(chave, 0, msg, p, false), "MAIN");
    if (de("ENCPOS_MAIN")) return responda(PaginaEncerramentoPOS(chave, msg, p), "MAIN_OUTROS");
    if (de("RESDIAPOS_MAIN")) return responda(PaginaVendaDiariaPOS(chave, msg, p), "MAIN_OUTROS");
    if (de("ENCPOS_EXEC")) return responda(ExecuteEncerramentoPOS(chave, r, msg, p), "MAIN_OUTROS");
    if (de("RELDIAPOS_EXEC")) return responda(ExecuteVendaDiariaPOS(chave, r, msg, p), "MAIN_OUTROS");
    if (acao.startsWith(QLatin1String("PRECO_DIF_CONF|"))) {
        const QStringList partes = acao.split(QLatin1Char('|'));
        return responda(ConfirmePrecoDiferenciado(chave, TextoToInteiro(partes.value(1)), msg, p,
                                                  TextoToValor3Dec(partes.value(3)), partes.value(2)),
                        "MAINMENU");
    }
    if (de("PRECO_DIF_EXEC")) return responda(ExecutePrecoDiferenciado(chave, p, msg), "MAINMENU");
    if (acao.startsWith(QLatin1String("PRECO_DIF_RESP|"))) {
        // The terminal asks again each second while the module has not answered, so that no
        // request waits here and holds the other terminals.
        const QStringList partes = acao.split(QLatin1Char('|'));
        const int32_t requisicao = TextoToInteiro(partes.value(1));
        const int leitura = std::max(1, TextoToInteiro(partes.value(2)));
        const RespostaPrecoDif resposta = AguardeRespostaPrecoDiferenciado(chave, requisicao, msg);
        if (resposta == RespostaPrecoDif::Pendente && leitura < LeiturasPrecoDiferenciado) {
            p.clear();
            pagina::PaginaRedirecionamento(p, QStringLiteral("Aguardando a automacao...<br>AGUARDE..."),
                                           base() + QStringLiteral("veruzid.php/req?action=preco_dif_resp|") +
                                               QString::number(requisicao) + QLatin1Char('|') + QString::number(leitura + 1),
                                           1);
            resultado = true;
            return true;
        }
        if (resposta == RespostaPrecoDif::Pendente)
            msg = QStringLiteral("NÃO foi possível alterar o preço do bico! Verifique se o bico está na bomba e tente novamente.");
        pagina::PaginaMensagem(base(), QStringLiteral("MAINMENU"), msg, p);
        resultado = resposta == RespostaPrecoDif::Aplicado;
        return true;
    }
    if (de("CALC_PRECOBICO")) return responda(PaginaPrecosPorForma(chave, r, msg, p), "MAINMENU");
    if (de("PRECO_DIF_BICO")) return responda(PaginaEscolhaFormaPrecoDif(chave, r, msg, p), "MAINMENU");
    if (de("CALC_SHOWPRECO")) return responda(ExibaCalculoPreco(chave, r, msg, p), "MAINMENU");
    if (de("MAIN_TEFADM")) return responda(PaginaTEFAdministrativo(p, 0), "MAIN");
    if (de("MAIN_TEFADM_REIMPULTCOMP")) return responda(PaginaTEFAdministrativo(p, 114), "MAIN");
    if (de("MAIN_TEFADM_REIMPCOMP")) return responda(PaginaTEFAdministrativo(p, 113), "MAIN");
    if (de("MAIN_TEFADM_CANCELAMENTO")) return responda(PaginaTEFAdministrativo(p, 200), "MAIN");
    if (de("PGAB_CARDIG_CONSULTA")) return responda(CarteiraDigital_InformeCarrinho(chave, msg, p), "MAIN");
    if (de("PGAB_CARDIG_CONFIRMAR")) {
        resultado = CarteiraDigital_ConfirmeEstorno(chave, r, msg, p);
        return true;
    }
    if (de("PGAB_CARDIG_ESTORNO")) {
        resultado = CarteiraDigital_Estorne(chave, msg, p);
        return true;
    }
    if (de("PGAB_CARDIG_ESTORNO_IMPRIMIR")) {
        resultado = CarteiraDigital_ImprimaEstorno(chave, msg, p);
        return true;
    }
    return false;
}
