#include "handheld/pagamento_avulso_pos.h"

#include "common/calendario.h"
#include "common/texto.h"
#include "common/valores.h"
#include "handheld/cupom_pos.h"
#include "handheld/pagamento_cupom_pos.h"
#include "handheld/preset_pos.h"
#include "handheld/registros_pos.h"
#include "handheld/servico_pos.h"
#include "registry/employees/funcionarios.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos.h"

using pagina::Esc;

namespace {

const QString AvSemVendedor = QStringLiteral("Vendedor NAO foi informado na etapa anterior!");

bool AvVersaoTexto(const QString& versao) {
    return versao.startsWith(QLatin1String("B03")) || versao.startsWith(QLatin1String("03"));
}

QString AvOculto(const char* nome, const QString& valor) {
    return QStringLiteral("<input type=\"hidden\" name=\"") + QLatin1String(nome) + QStringLiteral("\" value=\"") +
           Esc(valor) + QStringLiteral("\">");
}

QString AvFormGet(const QString& base, const char* acao) {
    return QStringLiteral("<form method=\"GET\" action=\"") + Esc(base) + QStringLiteral("veruzid.php/req\">") +
           QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"") + QLatin1String(acao) + QStringLiteral("\">");
}

// "|CRE|DEB|" holds the form.
bool AvFormaValida(const QString& forma) {
    return !forma.isEmpty() && QStringLiteral("|CRE|DEB|").contains(QLatin1Char('|') + forma + QLatin1Char('|'));
}

Valor AvDeCentavos(int64_t centavos) { return Valor::deBruto(centavos * (Valor::Escala / 100)); }

// A typed amount in centavos; false when it is not a number or does not fit the transaction
// record's amount (twelve digits), checked before any arithmetic.
constexpr int64_t AvMaximoCentavos = 999'999'999'999;
bool AvLeiaCentavos(const QString& texto, Valor& valor) {
    bool ok = false;
    const qint64 centavos = texto.toLongLong(&ok);
    if (!ok || centavos > AvMaximoCentavos || centavos < -AvMaximoCentavos) return false;
    valor = AvDeCentavos(centavos);
    return true;
}

}  // namespace

bool PagamentoAvulsoPOS::PaginaPagamentoAvulso(const QString& chave, PaginaTerminal& p, QString& msg) {
    if (s_.sessoes().VendedorLogado(chave).isEmpty()) return s_.PaginaLogin(chave, p);
    if (s_.config().PgtoCupomDebito < 1 || s_.config().PgtoCupomCredito < 1) {
        msg = PagamentoCupomPOS::ConfiguracaoAusente;
        return false;
    }
    const QString base = s_.config().EnderecoServidorPHP;
    const QString versao = s_.terminais().VersaoTerminal(chave);
    p.clear();
    pagina::CabecalhoHTML(p);
    p << AvFormGet(base, "pgav_getdados") << pagina::Banner(QStringLiteral("POS PEMU SISTEMAS"))
      << pagina::Banner(QStringLiteral("PGTO AVULSO")) << QStringLiteral("<p>");
    int linhas = 3;
    p << QStringLiteral("> Valor a pagar R$<br>")
      << (AvVersaoTexto(versao) ? QStringLiteral("<input type=\"text\" name=\"VALOR\"><br>")
                              : QStringLiteral("<input type=\"text\" name=\"VALOR\" data-swex-keymap=\"currency\"><br>"))
      << QStringLiteral("Ex: para R$ 10,00<br>") << QStringLiteral("digite \"1000\".<br>") << QStringLiteral("<p>");
    linhas += 5;
    p << QStringLiteral("> Forma de pgto:<br>") << QStringLiteral("<select name=\"FORMAPG\">")
      << QStringLiteral("<option value=\"CRE\">CREDITO</option>") << QStringLiteral("<option value=\"DEB\">DEBITO</option>")
      << QStringLiteral("</select><br>");
    linhas += 2;
    for (; linhas < 11; ++linhas) p << QStringLiteral("<p>");
    p << QStringLiteral("<input type=\"submit\" name=\"btnGo\" value=\"Avancar\">")
      << pagina::Link(base, QStringLiteral("MAINMENU"),
                      QStringLiteral("( ") + AlinheTextoEsquerda(QStringLiteral("Retornar"), 17) + QStringLiteral(")")) +
             QStringLiteral("</form>");
    pagina::RodapeHTML(p);
    return true;
}

bool PagamentoAvulsoPOS::RecebaDadosPagamentoAvulso(const QString& chave, const RequisicaoTerminal& r, QString& msg,
                                                    PaginaTerminal& p) {
    const QString login = s_.sessoes().VendedorLogado(chave);
    if (login.isEmpty()) {
        msg = AvSemVendedor;
        return false;
    }
    Valor valor;
    if (!AvLeiaCentavos(r.valor(QStringLiteral("QUERY.VALOR=")).trimmed(), valor) || valor <= Valor()) {
        msg = Esc(login) + QStringLiteral(",<p>Informe um valor<br>valido para receber!");
        return false;
    }
    const QString forma = r.valor(QStringLiteral("QUERY.FORMAPG=")).trimmed().toUpper();
    if (!AvFormaValida(forma)) {
        msg = Esc(login) + QStringLiteral(",<p>selecione uma forma<br>de pagamento valida!");
        return false;
    }
    s_.sessoes().GraveSessao(chave, QStringLiteral("MAIN_PGAV"), {QStringLiteral("AV_PAGAR"), QStringLiteral("AV_FORMAPG")},
                             {ValorToTexto(valor), forma});
    return PaginaCartaoAvulsoPreset(chave, p, msg);
}

bool PagamentoAvulsoPOS::PaginaPagamentoPreset(const QString& chave, PaginaTerminal& p, QString& msg) {
    SessoesTerminal& sessoes = s_.sessoes();
    if (sessoes.VendedorLogado(chave).isEmpty()) return s_.PaginaLogin(chave, p);
    if (s_.config().PgtoCupomDebito < 1 || s_.config().PgtoCupomCredito < 1) {
        msg = PagamentoCupomPOS::ConfiguracaoAusente;
        return false;
    }
    const int32_t vendedor = TextoToInteiro(sessoes.LeiaCampoSessao(chave, QStringLiteral("VENDEDOR_CODIGOPEMU")));
    QList<PresetPOS> pendentes;
    const bool lidos = s_.conexaoAutomacao() != nullptr && PresetsPendentesVendedor(s_.conexaoAutomacao(), vendedor, pendentes);
    const QString base = s_.config().EnderecoServidorPHP;
    const bool texto = AvVersaoTexto(s_.terminais().VersaoTerminal(chave));
    const bool toque = s_.terminais().EhTerminalTelaToque(chave);
    p.clear();
    pagina::CabecalhoHTML(p);
    p << AvFormGet(base, "pgpreset_getdados") << pagina::Banner(QStringLiteral("POS PEMU SISTEMAS"))
      << pagina::Banner(QStringLiteral("PGTO + PRESET")) << QStringLiteral("<p>");
    int linhas = 3;
    p << QStringLiteral("> Número do bico:<br>")
      << (texto ? QStringLiteral("<input type=\"text\" name=\"BICO\"><br>")
                : QStringLiteral("<input type=\"text\" name=\"BICO\" maxlength=\"2\" data-swex-keymap=\"numeric\"><br>"))
      << QStringLiteral("> Valor a pagar R$:<br>")
      << (texto ? QStringLiteral("<input type=\"text\" name=\"VALOR\"><br>")
                : QStringLiteral("<input type=\"text\" name=\"VALOR\" maxlength=\"8\" data-swex-keymap=\"currency\"><br>"));
    linhas += 4;
    if (toque)
        p << QStringLiteral("Forma de pagamento:<br>") << QStringLiteral("<select name=\"FORMAPG\">")
          << QStringLiteral("<option value=\"CRE\">CARTÃO DE CRÉDITO</option>")
          << QStringLiteral("<option value=\"DEB\">CARTÃO DE DÉBITO</option>") << QStringLiteral("</select><br>");
    else
        p << QStringLiteral("> Forma de pgto:<br>") << QStringLiteral("<select name=\"FORMAPG\">")
          << QStringLiteral("<option value=\"CRE\">CREDITO</option>") << QStringLiteral("<option value=\"DEB\">DEBITO</option>")
          << QStringLiteral("</select><br>");
    linhas += 2;
    for (; linhas < 11; ++linhas) p << QStringLiteral("<p>");
    p << QStringLiteral("<input type=\"submit\" name=\"btnGo\" value=\"Avançar\">")
      << pagina::Link(base, QStringLiteral("MAINMENU"),
                      toque ? QStringLiteral("Retornar")
                            : QStringLiteral("( ") + AlinheTextoEsquerda(QStringLiteral("Retornar"), 17) + QStringLiteral(")"));
    if (lidos && !pendentes.isEmpty()) {
        p << QStringLiteral("> Preset PENDENTE:<br>") << QStringLiteral("<select name=\"PRESET_PENDENTE\">");
        for (const PresetPOS& pr : pendentes)
            p << QStringLiteral("<option value=\"") + QString::number(pr.id) + QStringLiteral("\">") +
                     IntToStrZeros(2, pr.bicoLMC) +
                     AlinheTextoDireita(QStringLiteral("R$ ") + ValorToTextoMilhar(2, pr.valor), 16) +
                     QStringLiteral("</option>");
        p << QStringLiteral("</select><br>");
    }
    p << QStringLiteral("</form>");
    pagina::RodapeHTML(p);
    return true;
}

bool PagamentoAvulsoPOS::RecebaDadosPreset(const QString& chave, const RequisicaoTerminal& r, QString& msg,
                                           PaginaTerminal& p) {
    const QString login = s_.sessoes().VendedorLogado(chave);
    if (login.isEmpty()) {
        msg = AvSemVendedor;
        return false;
    }
    const QString nome = Esc(login);
    const QString texto = r.valor(QStringLiteral("QUERY.VALOR=")).trimmed();
    Valor valor;
    if (texto.contains(QLatin1Char('.')) || texto.contains(QLatin1Char(','))) {
        bool ok = false;
        valor = TextoToValor(QString(texto).replace(QLatin1Char('.'), QLatin1Char(',')), &ok);
        if (!ok) valor = Valor();
    } else {
        if (!AvLeiaCentavos(texto, valor)) valor = Valor();
    }
    if (valor <= Valor()) {
        msg = nome + QStringLiteral(",<p>Informe um valor<br>valido para receber!");
        return false;
    }
    if (valor < AvDeCentavos(MinimoPresetCentavos)) {
        msg = nome + QStringLiteral(",<p>Valor R$") + ValorToTextoMilhar(2, valor) +
              QStringLiteral(" invalido<br>para PRESET!<br>Mínimo = R$ 1,00!");
        return false;
    }
    if (valor > AvDeCentavos(MaximoPresetCentavos)) {
        msg = nome + QStringLiteral(",<p>Valor R$ ") + ValorToTextoMilhar(2, valor) +
              QStringLiteral("<br>invalido p/ PRESET!<br>Máximo = R$ 900,00!");
        return false;
    }
    const int32_t numeroBico = TextoToInteiro(r.valor(QStringLiteral("QUERY.BICO=")));
    if (numeroBico <= 0) {
        msg = nome + QStringLiteral(",<p>Informe um numero<br>de bico valido!");
        return false;
    }
    RegBico bico;
    if (!ReturnBico_ByCodigoVenda(numeroBico, bico)) {
        msg = nome + QStringLiteral(",<p>Bico \"") + QString::number(numeroBico) + QStringLiteral("\" NAO<br>encontrado!");
        return false;
    }
    const QString forma = r.valor(QStringLiteral("QUERY.FORMAPG=")).trimmed().toUpper();
    if (!AvFormaValida(forma)) {
        msg = nome + QStringLiteral(",<p>selecione uma forma<br>de pagamento valida!");
        return false;
    }
    // A preset paid and still waiting at the nozzle, whatever the module made of it, keeps the
    // nozzle: a second one would take its place and the first customer's payment with it.
    PresetPOS pendente;
    if (s_.conexaoAutomacao() != nullptr && LocalizePresetPendente(s_.conexaoAutomacao(), numeroBico, pendente)) {
        QString quem;
        ReturnNomeFuncionario_ByCodigoPemu(pendente.vendedor, quem);
        msg = QStringLiteral("Bico ") + QString::number(numeroBico) + QStringLiteral(" com PRESET<br>pendente (R$") +
              ValorToTextoMilhar(2, pendente.valor) + QStringLiteral(")<br>") + QStringLiteral("solicitado por<br>") + Esc(quem);
        return false;
    }
    s_.sessoes().GraveSessao(chave, QStringLiteral("MAIN_PRESET"),
                             {QStringLiteral("PRESET_PAGAR"), QStringLiteral("PRESET_FORMAPG"), QStringLiteral("PRESET_BICO_LMC"),
                              QStringLiteral("PRESET_BICO_INDEXFIELD"), QStringLiteral("PRESET_BICO_HEXA")},
                             {ValorToTexto(valor), forma, QString::number(numeroBico), QString::number(bico.chave()),
                              QString(bico.leia<"Hexa">()).trimmed()});
    RegProduto produto;
    QString combustivel;
    if (ReturnProdutoMain_ByIndex(bico.leia<"CodProduto">(), produto)) combustivel = QString(produto.leia<"DESCRICAO">()).trimmed();
    const QString base = s_.config().EnderecoServidorPHP;
    const bool toque = s_.terminais().EhTerminalTelaToque(chave);
    p.clear();
    pagina::CabecalhoHTML(p);
    p << AvFormGet(base, "pgpreset_confirm") << pagina::Banner(QStringLiteral("POS PEMU SISTEMAS"))
      << pagina::Banner(QStringLiteral("CONFIRMAR PRESET")) << QStringLiteral("<p>")
      << QStringLiteral("Bico ") + IntToStrZeros(2, numeroBico) + QStringLiteral(": ") + Esc(AlinheTextoEsquerda(combustivel, 30)) +
             QStringLiteral("<br>")
      << QStringLiteral("<p>")
      << AlinheTextoEsquerda(forma == QLatin1String("CRE") ? QStringLiteral("CRÉDITO") : QStringLiteral("DÉBITO"), 8) +
             AlinheTextoDireita(QStringLiteral("R$ ") + ValorToTexto(valor), 13) + QStringLiteral("<br>")
      << QStringLiteral("<p>") << AlinheTextoEsquerda(QStringLiteral("Confirma operação?"), 21) + QStringLiteral("<br>")
      << QStringLiteral("<p><input type=\"submit\" name=\"btnGo\" value=\"Confirmar Preset\">")
      << pagina::Link(base, QStringLiteral("MAIN_PRESET"),
                      toque ? QStringLiteral("Cancelar")
                            : QStringLiteral("( ") + AlinheTextoEsquerda(QStringLiteral("Cancelar"), 17) + QStringLiteral(")"))
      << QStringLiteral("</form>");
    pagina::RodapeHTML(p);
    return true;
}

bool PagamentoAvulsoPOS::ConfirmePreset(const QString& chave, QString& msg, PaginaTerminal& p) {
    if (s_.sessoes().VendedorLogado(chave).isEmpty()) {
        msg = AvSemVendedor;
        return false;
    }
    return PaginaCartaoAvulsoPreset(chave, p, msg);
}

bool PagamentoAvulsoPOS::PaginaCartaoAvulsoPreset(const QString& chave, PaginaTerminal& p, QString& msg) {
    SessoesTerminal& sessoes = s_.sessoes();
    const QString login = sessoes.VendedorLogado(chave);
    if (login.isEmpty()) {
        msg = AvSemVendedor;
        return false;
    }
    const QHash<QString, QString> sessao = sessoes.LeiaSessao(chave);
    QString valor = sessao.value(QStringLiteral("AV_PAGAR"));
    QString forma = sessao.value(QStringLiteral("AV_FORMAPG")).toUpper();
    bool preset = false;
    int32_t bico = 0;
    if (TextoToValor(valor) <= Valor()) {
        valor = sessao.value(QStringLiteral("PRESET_PAGAR"));
        forma = sessao.value(QStringLiteral("PRESET_FORMAPG")).toUpper();
        bico = TextoToInteiro(sessao.value(QStringLiteral("PRESET_BICO_LMC")));
        preset = TextoToValor(valor) > Valor();
    }
    if (!preset && TextoToValor(valor) <= Valor()) {
        msg = QStringLiteral("Nenhum valor<br>a ser pago foi<br>informado na seção<br>anterior!");
        return false;
    }
    if (preset) {
        // The nozzle is this terminal's until the card answers: another terminal's preset for it
        // waits, and one already paid there refuses this one.
        switch (ReserveParaTerminalPOS(s_.conexaoServidor(), TipoReservaPOS::BicoPreset, bico, chave, ReturnSegundosAgora())) {
        case ReservaPOS::DeOutroTerminal:
            msg = QStringLiteral("Bico ") + QString::number(bico) + QStringLiteral(" com PRESET<br>em pagamento em<br>outro POS!");
            return false;
        case ReservaPOS::Erro:
            msg = QStringLiteral("Erro SQL com o banco de dados do PEMUPDV!");
            return false;
        case ReservaPOS::Reservado:
            break;
        }
        PresetPOS pendente;
        if (s_.conexaoAutomacao() != nullptr && LocalizePresetPendente(s_.conexaoAutomacao(), bico, pendente)) {
            LibereReservasTerminalPOS(s_.conexaoServidor(), chave, int(TipoReservaPOS::BicoPreset));
            msg = QStringLiteral("Bico ") + QString::number(bico) + QStringLiteral(" com PRESET<br>pendente (R$") +
                  ValorToTextoMilhar(2, pendente.valor) + QStringLiteral(")");
            return false;
        }
    }
    const int32_t vendedor = TextoToInteiro(sessao.value(QStringLiteral("VENDEDOR_CODIGOPEMU")));
    const QString serie = s_.terminais().NumeroSerieTerminal(chave);
    const int32_t rv = RVAtual(s_.conexaoServidor(), serie, vendedor, true);
    const QStringList comprovante{
        QStringLiteral("POS NS:") + serie + QStringLiteral(" RV:") + IntToStrZeros(7, rv),
        QStringLiteral("OP: ") + UpperCaseSemAcentos(login),
        preset ? QStringLiteral("*** PGTO COM PRESET - BICO ") + IntToStrZeros(2, bico) + QStringLiteral(" ***")
               : QStringLiteral("*** PAGAMENTO AVULSO ***")};
    p.clear();
    pagina::CabecalhoHTML(p);
    p << QStringLiteral("<form name=\"frmMain\" action=\"") + Esc(s_.config().EnderecoServidorPHP) +
             QStringLiteral("getsitef_trn1.php\" method=\"SITEF\">");
    if (forma == QLatin1String("CRE"))
        p << AvOculto("VALOR", valor) << AvOculto("TRANS_HAB", QStringLiteral("30;26")) << AvOculto("TIPO_TRN", QStringLiteral("1"))
          << AvOculto("MOD_TRN", QStringLiteral("0"));
    else
        p << AvOculto("VALOR", valor) + AvOculto("TRANS_HAB", QStringLiteral("16;3014")) + AvOculto("TIPO_TRN", QStringLiteral("1")) +
                 AvOculto("MOD_TRN", QStringLiteral("0"));
    for (qsizetype i = 0; i < comprovante.size(); ++i)
        p << QStringLiteral("<input type=\"hidden\" name=\"IMP_") + IntToStrZeros(2, comprovante.size() - i) +
                 QStringLiteral("\" value=\"") + Esc(comprovante[i].left(38)) + QStringLiteral("\">");
    p << QStringLiteral("<input type=\"submit\" value=\"Confirmar\">") << QStringLiteral("</form>")
      << QStringLiteral("<script>document.frmMain.submit();</script>");
    pagina::RodapeHTML(p);
    return true;
}
