#include "handheld/pagamento_cupom_pos.h"

#include "common/calendario.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "handheld/registros_pos.h"
#include "handheld/servico_pos.h"
#include "registry/formas/formas_pagamento.h"

using pagina::Esc;

const QString PagamentoCupomPOS::ConfiguracaoAusente = QStringLiteral(
    "Configuracao de forma<br>de pagamento padrao  <br>para utilizacao desta<br>funcionalidade NAO   <br>"
    "configurada na reta- <br>guarda.<br>");

namespace {

const QString CfSemVendedor = QStringLiteral("Vendedor NAO foi informado na etapa anterior!");
const QString CfSemPendente = QStringLiteral("Documento fiscal NAO<br>possui pagamento<br>pendente!");

bool CfVersaoTexto(const QString& versao) {
    return versao.startsWith(QLatin1String("B03")) || versao.startsWith(QLatin1String("03"));
}

// A field for typed digits: a plain input on the older software, a keypad hint on the others.
QString CfCampoDigitos(const QString& versao, const char* nome, const QString& valor, const char* teclado,
                       bool comValor = true) {
    QString campo = QStringLiteral("<input type=\"text\" name=\"") + QLatin1String(nome) + QStringLiteral("\"");
    if (comValor) campo += QStringLiteral(" value=\"") + Esc(valor) + QStringLiteral("\"");
    if (!CfVersaoTexto(versao)) campo += QStringLiteral(" data-swex-keymap=\"") + QLatin1String(teclado) + QStringLiteral("\"");
    return campo + QStringLiteral("><br>");
}

QString CfOculto(const char* nome, const QString& valor) {
    return QStringLiteral("<input type=\"hidden\" name=\"") + QLatin1String(nome) + QStringLiteral("\" value=\"") +
           Esc(valor) + QStringLiteral("\">");
}

QString CfCampoValor(Valor v) { return AlinheTextoDireita(QStringLiteral("R$ ") + ValorToTextoMilhar(2, v), 11); }

QString CfFormGet(const QString& base) {
    return QStringLiteral("<form method=\"GET\" action=\"") + Esc(base) + QStringLiteral("veruzid.php/req\">");
}

QString CfLinkPara(const QString& base, const QString& destino, const QString& legenda, int largura) {
    return QStringLiteral("<a href=\"") + Esc(base) + destino + QStringLiteral("\">") + AlinheTextoEsquerda(legenda, largura) +
           QStringLiteral("</a>");
}

// The result page's link line: "( text )".
QString CfLinkResultado(const QString& base, const QString& destino, const QString& legenda) {
    return QStringLiteral("<a href=\"") + Esc(base) + destino + QStringLiteral("\">( ") + AlinheTextoEsquerda(legenda, 16) +
           QStringLiteral(" )</a>");
}

QString CfOitoDigitos(const QString& numero) { return IntToStrZeros(8, TextoToInteiro(numero)); }

}  // namespace

FormasCupomPOS PagamentoCupomPOS::formas() const {
    return {s_.config().PgtoCupomDebito, s_.config().PgtoCupomCredito};
}

bool PagamentoCupomPOS::PaginaPagamentoCupom(const QString& chave, PaginaTerminal& p, QString& msg) {
    SessoesTerminal& sessoes = s_.sessoes();
    if (sessoes.VendedorLogado(chave).isEmpty()) return s_.PaginaLogin(chave, p);
    if (s_.config().PgtoCupomDebito < 1 || s_.config().PgtoCupomCredito < 1) {
        msg = ConfiguracaoAusente;
        return false;
    }
    const QHash<QString, QString> sessao = sessoes.LeiaSessao(chave);
    const QString versao = s_.terminais().VersaoTerminal(chave);
    const QString base = s_.config().EnderecoServidorPHP;
    p.clear();
    pagina::CabecalhoHTML(p);
    p << CfFormGet(base) << QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"pgcf_getdadoscupom\">")
      << pagina::Banner(QStringLiteral("POS PEMU SISTEMAS")) << pagina::Banner(QStringLiteral("PGTO DOCUMENTO"))
      << QStringLiteral("<p>");
    int linhas = 4;
    p << QStringLiteral("Numero documento:<br>")
      << CfCampoDigitos(versao, "NUMERO_CF", sessao.value(QStringLiteral("CF_NUMERO")), "numeric")
      << QStringLiteral("<input type=\"submit\" name=\"btnGo\" value=\"Localizar\"><br>");
    linhas += 3;
    p << QStringLiteral("Serie documento:<br>")
      << CfCampoDigitos(versao, "SERIE_CF", sessao.value(QStringLiteral("CF_SERIE")), "numeric")
      << QStringLiteral("<input type=\"submit\" name=\"btnGo2\" value=\"Localizar\"><br>") << QStringLiteral("<p>");
    linhas += 4;
    for (; linhas < 12; ++linhas) p << QStringLiteral("<p>");
    p << pagina::Link(base, QStringLiteral("MAINMENU"),
                      QStringLiteral("( ") + AlinheTextoEsquerda(QStringLiteral("Retornar"), 17) + QStringLiteral(")"))
      << QStringLiteral("</form>");
    pagina::RodapeHTML(p);
    return true;
}

bool PagamentoCupomPOS::LocalizeCupomPagamento(const QString& chave, const RequisicaoTerminal& r, QString& msg,
                                               PaginaTerminal& p) {
    SessoesTerminal& sessoes = s_.sessoes();
    // A new search: no coupon is selected, nor held for this terminal, until it is found again.
    sessoes.ExcluaCamposSessao(chave, QStringLiteral("CF_"));
    LibereReservasTerminalPOS(s_.conexaoServidor(), chave, int(TipoReservaPOS::Cupom));
    const QString login = sessoes.VendedorLogado(chave);
    if (login.isEmpty()) {
        msg = CfSemVendedor;
        return false;
    }
    Valor parcial = Valor::deBruto(int64_t(TextoToInteiro(r.valor(QStringLiteral("QUERY.VALOR_PARCIAL=")))) *
                                   (Valor::Escala / 100));
    if (parcial < Valor()) parcial = Valor();
    const QString numero = r.valor(QStringLiteral("QUERY.NUMERO_CF=")).trimmed();
    const QString serie = r.valor(QStringLiteral("QUERY.SERIE_CF=")).trimmed();
    bool ok = false;
    const int32_t numeroCupom = numero.toInt(&ok);
    if (numero.size() > 8 || !ok || numeroCupom < 1) {
        msg = Esc(login) + QStringLiteral(",<p>Informe um numero de<br>documento valido!");
        return false;
    }
    const int32_t serieCupom = TextoToInteiro(serie);
    // From yesterday on, by the real calendar.
    const int32_t desde = SubtraiaDiasDiaSerial(ReturnDiaSerialHoje(), 1);
    CupomPOS cupom;
    switch (LocalizeCupomPOS(s_.conexaoServidor(), numeroCupom, serieCupom, desde, cupom)) {
    case BuscaCupomPOS::Erro:
        msg = QStringLiteral("Erro SQL com o banco de dados do PEMUPDV!");
        return false;
    case BuscaCupomPOS::NaoAchado:
        msg = Esc(login) + QStringLiteral(",<br>Cupom ") + Esc(numero) + QStringLiteral("<br> NAO encontrado!");
        return false;
    case BuscaCupomPOS::Achado:
        break;
    }
    PagamentosCupomPOS pg;
    switch (LeiaPagamentosCupomPOS(s_.conexaoServidor(), cupom.indexfield, formas(), pg)) {
    case LeituraPagamentosPOS::Erro:
        msg = QStringLiteral("Erro SQL ao ler paga-<br>mentos registrados no<br>documento fiscal!");
        return false;
    case LeituraPagamentosPOS::SemLinhas:
        msg = QStringLiteral("Nenhuma forma de paga-<br>mento foi registrada no<br>documento fiscal!");
        return false;
    case LeituraPagamentosPOS::SemPendente:
        msg = CfSemPendente;
        return false;
    case LeituraPagamentosPOS::Pendente:
        break;
    }
    // The cash-register entry holds four forms: a payment that would need a fifth is not taken.
    if (!pg.aceitaTotal() || (parcial > Valor() && parcial < pg.valorPOS && !pg.aceitaParcial())) {
        msg = QStringLiteral("Documento fiscal NAO<br>aceita mais formas<br>de pagamento!<br>Receba-o no caixa.");
        return false;
    }
    Valor pagar = pg.valorPOS;
    if (parcial > Valor() && parcial < pg.valorPOS) pagar = parcial;
    const Valor pendente = cupom.total - pg.outros;
    sessoes.GraveSessao(chave, QStringLiteral("MAIN_PGCF"),
                        {QStringLiteral("CF_NUMERO"), QStringLiteral("CF_SERIE"), QStringLiteral("CF_TOTAL"),
                         QStringLiteral("CF_PENDENTE"), QStringLiteral("CF_PAGAR"), QStringLiteral("CF_INDEXFIELD")},
                        {numero, serie, ValorToTexto(cupom.total), ValorToTexto(pendente), ValorToTexto(pagar),
                         QString::number(cupom.indexfield)});
    const QString base = s_.config().EnderecoServidorPHP;
    p.clear();
    pagina::CabecalhoHTML(p);
    p << CfFormGet(base) << QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"pgcf_showcupom\">")
      << QStringLiteral("<input type=\"hidden\" name=\"caller\" value=\"MAIN_PGCF\">")
      << pagina::Banner(QStringLiteral("POS PEMU SISTEMAS")) << pagina::Banner(QStringLiteral("PGTO DOCUMENTO"))
      << QStringLiteral("<p>") << QStringLiteral("> Num.docto: ") + CfOitoDigitos(numero) + QStringLiteral("<br>");
    const QString data = DiaSerialToData(cupom.data);
    p << QStringLiteral("> De: ") + data.left(6) + data.right(2) + QStringLiteral("  ") + MinutosToHora(cupom.hora).left(5) +
             QStringLiteral("<br>");
    int linhas = 6;
    if (!cupom.cliente.isEmpty()) {
        p << QStringLiteral("> ") + Esc(cupom.cliente.left(38)) + QStringLiteral("<br>");
        ++linhas;
    }
    if (!cupom.cpfcnpj.isEmpty()) {
        p << QStringLiteral("> ") + Esc(FormateCPFCNPJ(cupom.cpfcnpj)) + QStringLiteral("<br>");
        ++linhas;
    }
    if (cupom.placa.trimmed().size() > 1) {
        p << QStringLiteral("> Placa: ") + Esc(cupom.placa) + QStringLiteral("<br>");
        ++linhas;
    }
    p << AlinheTextoEsquerda(QStringLiteral("> Total"), 10) + CfCampoValor(cupom.total) + QStringLiteral("<br>");
    ++linhas;
    if (pagar != pendente) {
        p << AlinheTextoEsquerda(QStringLiteral("> Pendente"), 10) + CfCampoValor(pendente) + QStringLiteral("<br>");
        ++linhas;
    }
    p << AlinheTextoEsquerda(QStringLiteral("> Pagar"), 10) + CfCampoValor(pagar) + QStringLiteral("<p>");
    ++linhas;
    for (; linhas < 9; ++linhas) p << QStringLiteral("<p>");
    const bool comParcial = parcial > Valor();
    if (comParcial) p << QStringLiteral("<p>");
    if (pg.tipo.contains(QLatin1String("CRE")))
        p << pagina::Link(base, QStringLiteral("PGCF_TEFCRE"), AlinheTextoEsquerda(QStringLiteral("Pagar no CREDITO"), 20));
    if (pg.tipo.contains(QLatin1String("DEB")))
        p << pagina::Link(base, QStringLiteral("PGCF_TEFDEB"), AlinheTextoEsquerda(QStringLiteral("Pagar no DEBITO"), 20));
    if (!comParcial && pg.aceitaParcial())
        p << pagina::Link(base, QStringLiteral("PGCF_PARCIAL"), AlinheTextoEsquerda(QStringLiteral("Pagamento PARCIAL"), 20));
    p << CfLinkPara(base, QStringLiteral("veruzid.php/"), QStringLiteral("Retornar"), 20) << QStringLiteral("</form>");
    pagina::RodapeHTML(p);
    return true;
}

bool PagamentoCupomPOS::PaginaPagamentoParcial(const QString& chave, PaginaTerminal& p, QString& msg) {
    SessoesTerminal& sessoes = s_.sessoes();
    if (sessoes.VendedorLogado(chave).isEmpty()) {
        msg = CfSemVendedor;
        return false;
    }
    const QHash<QString, QString> sessao = sessoes.LeiaSessao(chave);
    const QString numero = sessao.value(QStringLiteral("CF_NUMERO")), serie = sessao.value(QStringLiteral("CF_SERIE"));
    const QString base = s_.config().EnderecoServidorPHP;
    p.clear();
    pagina::CabecalhoHTML(p);
    p << CfFormGet(base) << QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"pgcf_getdadoscupom\">")
      << CfOculto("NUMERO_CF", numero) << CfOculto("SERIE_CF", serie) << pagina::Banner(QStringLiteral("POS PEMU SISTEMAS"))
      << pagina::Banner(QStringLiteral("PGTO DOCUMENTO")) << QStringLiteral("<p>")
      << QStringLiteral("> Num.docto: ") + CfOitoDigitos(numero) + QStringLiteral("<br>");
    int linhas = 5;
    if (TextoToInteiro(serie) > 0) {
        p << QStringLiteral("> Serie docto : ") + Esc(serie) + QStringLiteral("<br>");
        ++linhas;
    }
    p << QStringLiteral("> Total      R$ ") + ValorToTextoMilhar(2, TextoToValor(sessao.value(QStringLiteral("CF_PAGAR")))) +
             QStringLiteral("<br>")
      << QStringLiteral("<p>") << QStringLiteral("> Valor a pagar R$:<br>")
      << CfCampoDigitos(s_.terminais().VersaoTerminal(chave), "valor_parcial", QString(), "currency", false) << QStringLiteral("<p>");
    linhas += 5;
    for (; linhas < 11; ++linhas) p << QStringLiteral("<p>");
    p << QStringLiteral("<input type=\"submit\" value=\"Avancar\">")
      << CfLinkPara(base, QStringLiteral("veruzid.php/"), QStringLiteral("Retornar"), 20) << QStringLiteral("</form>");
    pagina::RodapeHTML(p);
    return true;
}

bool PagamentoCupomPOS::PaginaTransacaoCartaoCupom(const QString& chave, PaginaTerminal& p, bool credito, QString& msg) {
    SessoesTerminal& sessoes = s_.sessoes();
    const QString login = sessoes.VendedorLogado(chave);
    if (login.isEmpty()) {
        msg = CfSemVendedor;
        return false;
    }
    const QHash<QString, QString> sessao = sessoes.LeiaSessao(chave);
    const int32_t cupom = TextoToInteiro(sessao.value(QStringLiteral("CF_INDEXFIELD")));
    const Valor pagar = TextoToValor(sessao.value(QStringLiteral("CF_PAGAR")));
    if (cupom < 1 || pagar <= Valor()) {
        msg = CfSemPendente;
        return false;
    }
    // Held for this terminal before the card form goes out, and read again under the hold: the
    // amount this terminal was shown must still be due.
    Conexao* servidor = s_.conexaoServidor();
    switch (ReserveParaTerminalPOS(servidor, TipoReservaPOS::Cupom, cupom, chave, ReturnSegundosAgora())) {
    case ReservaPOS::DeOutroTerminal:
        msg = QStringLiteral("Documento fiscal em<br>pagamento em outro<br>POS!");
        return false;
    case ReservaPOS::Erro:
        msg = QStringLiteral("Erro SQL com o banco de dados do PEMUPDV!");
        return false;
    case ReservaPOS::Reservado:
        break;
    }
    PagamentosCupomPOS pg;
    const LeituraPagamentosPOS leitura = LeiaPagamentosCupomPOS(servidor, cupom, formas(), pg);
    if (leitura != LeituraPagamentosPOS::Pendente || pg.valorPOS < pagar || !pg.aceitaTotal() ||
        (pagar < pg.valorPOS && !pg.aceitaParcial())) {
        LibereReservasTerminalPOS(servidor, chave, int(TipoReservaPOS::Cupom));
        msg = leitura == LeituraPagamentosPOS::Pendente
                  ? QStringLiteral("Pagamento pendente do<br>documento fiscal foi<br>alterado. Localize-o<br>novamente!")
                  : CfSemPendente;
        return false;
    }
    const QString numero = sessao.value(QStringLiteral("CF_NUMERO"));
    const QString total = sessao.value(QStringLiteral("CF_TOTAL"));
    const int32_t vendedor = TextoToInteiro(sessao.value(QStringLiteral("VENDEDOR_CODIGOPEMU")));
    const QString serie = s_.terminais().NumeroSerieTerminal(chave);
    const int32_t rv = RVAtual(servidor, serie, vendedor, true);
    const QStringList comprovante{
        QStringLiteral("POS NS:") + serie + QStringLiteral(" RV:") + IntToStrZeros(7, rv),
        (sessao.value(QStringLiteral("CF_PAGAR")) != total ? QStringLiteral("PGTO PARCIAL CF: ") : QStringLiteral("PGTO CF: ")) +
            numero + QStringLiteral(" TOTAL R$ ") + total,
        QStringLiteral("OP: ") + UpperCaseSemAcentos(login)};
    p.clear();
    pagina::CabecalhoHTML(p);
    p << QStringLiteral("<form name=\"frmMain\" action=\"") + Esc(s_.config().EnderecoServidorPHP) +
             QStringLiteral("getsitef_trn1.php\" method=\"SITEF\">")
      << CfOculto("VALOR", sessao.value(QStringLiteral("CF_PAGAR")));
    if (credito)
        p << CfOculto("TRANS_HAB", s_.config().CreditoParceladoCupom ? QStringLiteral("30;26;27") : QStringLiteral("30;26"));
    else
        p << CfOculto("TRANS_HAB", QStringLiteral("16;3014"));
    p << CfOculto("TIPO_TRN", QStringLiteral("1")) << CfOculto("MOD_TRN", QStringLiteral("0"));
    for (qsizetype i = 0; i < comprovante.size(); ++i)
        p << QStringLiteral("<input type=\"hidden\" name=\"IMP_") + IntToStrZeros(2, comprovante.size() - i) +
                 QStringLiteral("\" value=\"") + Esc(comprovante[i].left(38)) + QStringLiteral("\">");
    p << QStringLiteral("<input type=\"submit\" value=\"Confirmar\">") << QStringLiteral("</form>")
      << QStringLiteral("<script>document.frmMain.submit();</script>");
    pagina::RodapeHTML(p);
    return true;
}

namespace {

// What the attendant keeps when the approved card could not be tied to the coupon.
QStringList ComprovanteAviso(const QString& titulo, const QString& numero, const QString& forma, Valor pago) {
    const auto linha = [](const QString& texto) {
        return QStringLiteral("<PRE>") + Esc(AlinheTextoEsquerda(texto, 42)) + QStringLiteral("</PRE>");
    };
    return {QStringLiteral("<PRE>") + CentralizeTexto(QStringLiteral("ATENCAO - GUARDE ESTE COMPROVANTE"), 42) +
                QStringLiteral("</PRE>"),
            QStringLiteral("<PRE>") + QString(42, QLatin1Char(' ')) + QStringLiteral("</PRE>"),
            linha(titulo),
            linha(QStringLiteral("associada ao cupom ") + numero + QLatin1Char('.')),
            linha(QStringLiteral("O registro do pagamento via cartao")),
            linha(forma + QStringLiteral(" NAO sera")),
            linha(QStringLiteral("no valor de R$ ") + ValorToTexto(pago)),
            linha(QStringLiteral("nao sera vinculado ao cupom. Por favor, guarde")),
            linha(QStringLiteral("este comprovante junto aos documentos do caixa."))};
}

}  // namespace

bool PagamentoCupomPOS::PGCF_TEFRespostaTransacao(const QString& chave, PaginaTerminal& p) {
    SessoesTerminal& sessoes = s_.sessoes();
    const ConfigPOS& config = s_.config();
    Conexao* servidor = s_.conexaoServidor();
    const QHash<QString, QString> sessao = sessoes.LeiaSessao(chave);
    const auto var = [&](const char* nome) { return sessao.value(QLatin1String(nome)); };
    const int32_t cupom = TextoToInteiro(var("CF_INDEXFIELD"));
    const QString codResp = var("SITEF_CODRESP");
    const QString textoValor = var("SITEF_VALOR");
    const Valor pago = textoValor.contains(QLatin1Char(','))
                           ? TextoToValor(textoValor)
                           : Valor::deBruto(int64_t(TextoToInteiro(textoValor)) * (Valor::Escala / 100));
    const bool sucesso = !codResp.isEmpty() && TextoToInteiro(codResp) == 0 && TextoToInteiro(var("SITEF_NSU_SITEF")) > 0;
    const QString base = config.EnderecoServidorPHP;
    p.clear();
    pagina::CabecalhoHTML(p);
    p << QStringLiteral("- ") + AlinheTextoEsquerda(QStringLiteral("POS PEMU SISTEMAS"), 18) + QStringLiteral("-<br>")
      << QStringLiteral("- ") + AlinheTextoEsquerda(QStringLiteral("RESPOSTA SITEF"), 18) + QStringLiteral("-<br>")
      << QStringLiteral("<p>");
    const auto feche = [&](bool novoPagamento) {
        p << QStringLiteral("<p>")
          << (novoPagamento ? CfLinkResultado(base, QStringLiteral("veruzid.php/req?action=main_pgcf"), QStringLiteral("Novo pagamento"))
                            : CfLinkResultado(base, QStringLiteral("veruzid.php"), QStringLiteral("Retornar")));
        pagina::RodapeHTML(p);
        return true;
    };
    // The coupon is no longer this terminal's to pay, whatever the answer.
    LibereReservasTerminalPOS(servidor, chave, int(TipoReservaPOS::Cupom));
    if (!sucesso) {
        p << QStringLiteral("> Pagamento *NAO*<br>") << QStringLiteral(">    realizado!  <br>");
        if (!codResp.isEmpty()) p << QStringLiteral(">  Cod Sitef: ") + Esc(codResp) + QStringLiteral("<br>");
        return feche(false);
    }
    const QString tipoCartao = TextoToInteiro(var("SITEF_CODTRANS")) == 1 ? QStringLiteral("DEB") : QStringLiteral("CRE");
    FormaCartaoPOS forma;
    if (!LocalizeFormaPagamentoCartao(tipoCartao, var("SITEF_REDE_AUT"), var("SITEF_BANDEIRA"), forma)) {
        forma = FormaCartaoPOS();
        forma.codigoPemu = tipoCartao == QLatin1String("CRE") ? config.FormaPadraoCredito : config.FormaPadraoDebito;
        RegFormaPagamento f;
        if (forma.codigoPemu > 0 && ReturnFormaPagamento_ByCodigoPemu(forma.codigoPemu, f)) {
            forma.descricao = f.leia<"DESCRICAO">();
            // The line names its form by the record, as the till's own lines do.
            forma.index = f.chave();
        }
    }
    p << QStringLiteral("> Pagamento de<br>") << QStringLiteral("> R$ ") + ValorToTexto(pago) + QStringLiteral("<br>")
      << QStringLiteral("> registrado!<br>");
    if (!forma.descricao.isEmpty()) p << QStringLiteral("> ") + Esc(forma.descricao.left(18)) + QStringLiteral("<br>");
    p << QStringLiteral("> NSU ") + Esc(var("SITEF_NSU_SITEF")) + QStringLiteral("<br>");

    PagamentoPOS pg;
    pg.terminal = chave;
    pg.numeroSerie = s_.terminais().NumeroSerieTerminal(chave);
    const int32_t vendedor = TextoToInteiro(var("VENDEDOR_CODIGOPEMU"));
    pg.rv = RVAtual(servidor, pg.numeroSerie, vendedor, true);
    pg.dataHora = ReturnSegundosAgora();
    pg.tipo = PagamentoPOS::Cupom;
    pg.codTransacao = cupom;
    pg.vendedor = vendedor;
    pg.formaPgto = forma.codigoPemu;
    pg.valor = pago;
    pg.valorLinha = pago;
    for (const QString& c : CamposRespostaSitef()) pg.sitef.insert(c, sessao.value(c));
    pg.respostaCartao = true;
    const ResultadoCupomPOS r = RegistrePagamentoCupomPOS(servidor, pg, forma.index, formas());
    const QString numero = var("CF_NUMERO");
    switch (r.falha) {
    case ResultadoCupomPOS::RespostaJaRegistrada:
        p << QStringLiteral("<p>") << QStringLiteral("> Este pagamento<br>> ja foi registrado!<br>> Nada foi alterado.<br>");
        return feche(false);
    case ResultadoCupomPOS::SemLinha:
    case ResultadoCupomPOS::Atualizacao:
        frmMain().GravarLogNomeado(QStringLiteral("POSPEMU"), QStringLiteral("PGCF_TEFRespostaTransacao: cupom ") +
                                                                  QString::number(cupom) + QStringLiteral(": ") + r.erro);
        p << ComprovanteAviso(r.falha == ResultadoCupomPOS::SemLinha ? QStringLiteral("Erro SQL ao ler forma de pagamento")
                                                                     : QStringLiteral("Erro SQL ao atualizar forma de pagamento"),
                              numero, forma.descricao, pago);
        return feche(false);
    case ResultadoCupomPOS::Nenhuma:
        break;
    }
    if (!r.erro.isEmpty())
        frmMain().GravarLogNomeado(QStringLiteral("POSPEMU"), QStringLiteral("PGCF_TEFRespostaTransacao: cupom ") +
                                                                  QString::number(cupom) + QStringLiteral(": ") + r.erro);
    p << AlinheTextoEsquerda(QStringLiteral("> Saldo"), 7) + AlinheTextoDireita(QStringLiteral("R$ ") + ValorToTexto(r.saldo), 14) +
             QStringLiteral("<br>");
    return feche(r.saldo > Valor());
}
