// The customer pages of the terminals: the buyer identified before a fueling is paid (consumer
// document, customer code, plate, odometer, requisition) and the current-account customers (query,
// decision, additional data). What was typed or read from the customer file is escaped before it
// goes into a page.
#include "handheld/servico_pos.h"

#include "common/campos.h"
#include "common/documentos.h"
#include "common/placa_email_ip.h"
#include "common/texto.h"
#include "common/valores.h"
#include "customers/registry/placas_clientes.h"
#include "customers/registry/precos_clientes.h"
#include "registry/clientes/clientes.h"

using pagina::Esc;

namespace {

QString Esquerda(const QString& texto, int largura) { return AlinheTextoEsquerda(texto, largura); }

// "> " text "<br>", the text aligned in the width and escaped.
QString Marcada(const QString& texto, int largura) {
    return QStringLiteral("> ") + Esc(Esquerda(texto, largura)) + QStringLiteral("<br>");
}

QString LinkMenu(const QString& base, const char* acao, const char* legenda) {
    return QStringLiteral("<a href=\"") + Esc(base) + QStringLiteral("veruzid.php/req?action=") + QLatin1String(acao) +
           QStringLiteral("\">") + Esquerda(QString::fromUtf8(legenda), 20) + QStringLiteral("</a>");
}

QString LinkColchete(const QString& base, const QString& acao, const char* legenda) {
    return QStringLiteral("<a href=\"") + Esc(base) + QStringLiteral("veruzid.php/req?action=") + Esc(acao) +
           QStringLiteral("\">( ") + Esquerda(QString::fromUtf8(legenda), 17) + QStringLiteral(")</a>");
}

QString Titulo(const QString& texto, bool gerente = false) { return pagina::Banner(texto, gerente); }

bool Inteiro64Positivo(const QString& texto, int64_t& n) {
    bool ok = false;
    n = texto.trimmed().toLongLong(&ok);
    return ok && n > 0;
}

bool VersaoTexto(const QString& versao) {
    return versao.startsWith(QLatin1String("B03")) || versao.startsWith(QLatin1String("03"));
}

const QString Traco = QString(21, QLatin1Char('-')) + QStringLiteral("<br>");

}  // namespace

bool ServicoPOS::LocalizeCliente(const QString& codigo, const QString& documento, ClienteLocalizado& c) {
    c = ClienteLocalizado();
    const Valor cod = TextoInteiroToValor(codigo), doc = TextoInteiroToValor(documento);
    RegCliente r;
    bool achou = cod > Valor() && ReturnCliente_ByCodigo(r, cod);
    if (!achou && doc > Valor()) achou = ReturnCliente_ByCPFCNPJ(r, doc);
    if (!achou) return false;
    c.codigoPemu = r.leia<"CODIGOPEMU">();
    const QString cnpj = QString(r.leia<"CNPJ">()).trimmed();
    c.documento = cnpj.isEmpty() ? QString(r.leia<"CPF">()).trimmed() : cnpj;
    c.codigoId = QString::number(r.leia<"CODIGO">().bruto() / Valor::Escala);
    c.nome = QString(r.leia<"NOME">()).trimmed();
    c.precoEspecial = r.leia<"PRECODIFERENCIADO">();
    return true;
}

bool ServicoPOS::PaginaIdentificacaoCliente(const QString& chave, PaginaTerminal& p, QString& msg) {
    if (!vendedorInformado(chave, msg)) return false;
    const auto campo = [&](const char* nome) { return Esc(sessoes_.LeiaCampoSessao(chave, QLatin1String(nome))); };
    const QString b = Esc(base());
    p.clear();
    pagina::CabecalhoHTML(p);
    p << QStringLiteral("<form method=\"GET\" action=\"") + b + QStringLiteral("veruzid.php/req\">") +
             QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"pgab_getcliente\">") +
             QStringLiteral("<input type=\"hidden\" name=\"tipo_cliente\" value=\"CONSUMIDOR_FINAL\">") +
             Esquerda(QStringLiteral("CONSUMIDOR"), 21) + QStringLiteral("<br>") +
             Esquerda(QStringLiteral("> CPF/CNPJ ou CODIGO:"), 21) + QStringLiteral("<br>");
    if (VersaoTexto(terminais_.VersaoTerminal(chave)))
        p << QStringLiteral("<input type=\"text\" name=\"CPFCNPJ\" data-swex-keymap=\"numeric\" maxlength=\"14\" value=\"") +
                 campo("CLIENTE_CPFCNPJ") + QStringLiteral("\"><br>");
    else
        p << QStringLiteral("<input type=\"text\" name=\"CPFCNPJ\" value=\"") + campo("CLIENTE_CPFCNPJ") +
                 QStringLiteral("\"><br>");
    p << QStringLiteral("<input type=\"submit\" name=\"btnGo\" value=\"Avancar\">> Placa:<br><input type=\"text\" "
                        "name=\"Placa\" value=\"") +
             campo("CLIENTE_PLACA") + QStringLiteral("\"><br>> Hodometro (Km):<br><input type=\"text\" name=\"Km\" value=\"") +
             campo("CLIENTE_KM") + QStringLiteral("\"><br>> Requisicao:<br><input type=\"text\" name=\"Requisicao\" value=\"") +
             campo("CLIENTE_REQUISICAO") +
             QStringLiteral("\"><br><input type=\"submit\" name=\"btnGo\" value=\"Avancar\"><a href=\"") + b +
             QStringLiteral("veruzid.php/req?action=PGAB_SHOWABAST\">( ") + Esquerda(QStringLiteral("Retornar"), 18) +
             QStringLiteral(")</a></form>");
    pagina::RodapeHTML(p);
    return true;
}

bool ServicoPOS::IdentifiqueCliente(const QString& chave, const RequisicaoTerminal& r, QString& msg) {
    msg.clear();
    const QString login = Esc(sessoes_.LeiaCampoSessao(chave, QStringLiteral("VENDEDOR_LOGIN")));
    sessoes_.ExcluaCamposSessao(chave, QStringLiteral("CLIENTE_"));
    const auto parametro = [&](const char* nome) { return r.valor(QLatin1String(nome)).trimmed(); };
    QString codigo = parametro("QUERY.CODIGOID="), documento = parametro("QUERY.CPFCNPJ="),
            placa = parametro("QUERY.PLACA="), km = parametro("QUERY.KM="), requisicao = parametro("QUERY.REQUISICAO="),
            codigoPemu = parametro("QUERY.CODIGOPEMU=");
    if (codigo.isEmpty() && documento.isEmpty() && placa.isEmpty() && km.isEmpty() && requisicao.isEmpty() &&
        codigoPemu.isEmpty()) {
        msg = login + QStringLiteral(",<br>Nenhuma informacao<br>para identificacao do<br>cliente foi fornecida");
        return false;
    }
    const bool consumidor = parametro("QUERY.TIPO_CLIENTE=") == QLatin1String("CONSUMIDOR_FINAL");
    QString nome;
    bool precoEspecial = false, resultado = false;
    int64_t n = 0;
    const auto falhe = [&](QString& valor, const QString& texto) {
        valor.clear();
        msg = login + texto;
        return false;
    };
    if (!Inteiro64Positivo(codigoPemu, n)) {
        resultado = [&] {
            if (codigo.isEmpty() && documento.size() <= 8) {
                codigo = documento;
                documento.clear();
            }
            if (!codigo.isEmpty() && (!SoDigitos(codigo) || !Inteiro64Positivo(codigo, n)))
                return falhe(codigo, QStringLiteral(",<br>Codigo de identifi-<br>cacao invalido!"));
            if (!documento.isEmpty()) {
                if (!SoDigitos(documento))
                    return falhe(documento, QStringLiteral(",<br>CPF/CNPJ invalido!<br>Informe apenas os<br>numeros."));
                if (!Inteiro64Positivo(documento, n) || (documento.size() != 11 && documento.size() != 14))
                    return falhe(documento, QStringLiteral(",<br>CPF/CNPJ invalido!"));
                if (!CPFCNPJValido(documento)) return falhe(documento, QStringLiteral(",<br>CPF/CNPJ incorreto!"));
            }
            if (!placa.isEmpty() && !PlacaValida(placa))
                return falhe(placa, QStringLiteral(",<br>Placa invalida!<br>Utilize formato<br>XXX9999<br>"));
            if (codigo.isEmpty() && documento.isEmpty()) return true;
            ClienteLocalizado c;
            if (LocalizeCliente(codigo, documento, c)) {
                nome = c.nome;
                codigo = c.codigoId;
                documento = c.documento;
                codigoPemu = QString::number(c.codigoPemu);
                precoEspecial = c.precoEspecial;
                return true;
            }
            if (!codigo.isEmpty()) {
                msg = login + QStringLiteral(",<br>Cliente codigo<br>") + Esc(codigo) + QStringLiteral(" NAO encontrado!<br>");
                return false;
            }
            return true;
        }();
    }
    if (consumidor) {
        codigo.clear();
        codigoPemu.clear();
    }
    QStringList campos{QStringLiteral("CLIENTE_CODIGOPEMU")}, valores{codigoPemu};
    const auto grave = [&](const char* campo, const QString& valor) {
        campos << QLatin1String(campo);
        valores << valor;
    };
    if (Inteiro64Positivo(codigoPemu, n)) grave("CLIENTE_POSSUI_PRECO_ESPECIAL", precoEspecial ? "T" : "F");
    if (Inteiro64Positivo(codigo, n)) grave("CLIENTE_CODIGOID", codigo);
    if (!nome.isEmpty()) grave("CLIENTE_NOMEFANTASIA", nome);
    if (!documento.isEmpty()) grave("CLIENTE_CPFCNPJ", documento);
    if (!placa.isEmpty()) grave("CLIENTE_PLACA", placa);
    if (!requisicao.isEmpty()) grave("CLIENTE_REQUISICAO", requisicao);
    if (Inteiro64Positivo(km, n)) grave("CLIENTE_KM", km);
    sessoes_.GraveSessao(chave, QStringLiteral("PGAB_SHOWABAST"), campos, valores);
    return resultado;
}

bool ServicoPOS::PaginaConfirmacaoCliente(const QString& chave, PaginaTerminal& p, QString& msg) {
    if (!vendedorInformado(chave, msg)) return false;
    const auto campo = [&](const char* nome) { return sessoes_.LeiaCampoSessao(chave, QLatin1String(nome)); };
    QString modalidade = UpperCaseAcentuado(campo("MODALIDADE_PGTO").trimmed());
    if (modalidade == QLatin1String("PADRAO") || modalidade == QStringLiteral("PADRÃO")) modalidade.clear();
    const QString b = Esc(base());
    p.clear();
    pagina::CabecalhoHTML(p);
    p << QStringLiteral("<form method=\"GET\" action=\"") + b + QStringLiteral("veruzid.php/req\">") +
             QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"pgab_getcliente\">");
    if (campo("CLIENTE_CODIGOPEMU").toInt() < 1) {
        p << Esquerda(QStringLiteral("DADOS CONSUMIDOR"), 21) + QStringLiteral("<br>");
    } else {
        p << Esquerda(QStringLiteral("CLIENTE IDENTIFICADO"), 21) + QStringLiteral("<br>")
          << Marcada(QStringLiteral("Cod.: ") + QString::number(campo("CLIENTE_CODIGOID").toLongLong()), 19);
        const QString nome = QStringLiteral("Nome: ") + campo("CLIENTE_NOMEFANTASIA");
        p << Marcada(nome.left(19), 21);
        QString resto = nome.mid(19).trimmed();
        if (!resto.isEmpty()) {
            if (resto.size() > 19) resto = resto.left(17).trimmed() + QStringLiteral("..");
            p << Marcada(resto, 19);
        }
    }
    const QString documento = campo("CLIENTE_CPFCNPJ");
    int digitos = 0;
    for (QChar ch : documento) digitos += ch.isDigit() ? 1 : 0;
    if (documento.isEmpty())
        p << QStringLiteral("<p>");
    else if (digitos > 11)
        p << Marcada(QStringLiteral("Cnpj: ") + documento.left(11), 19)
          << QStringLiteral("> ") + Esc(AlinheTextoDireita(documento.mid(11), 19)) + QStringLiteral("<br>");
    else
        p << Marcada(QStringLiteral("Cpf: ") + documento, 19);
    const auto opcional = [&](const char* rotulo, const char* nome) {
        const QString v = campo(nome);
        p << (v.isEmpty() ? QStringLiteral("<p>") : Marcada(QLatin1String(rotulo) + v, 19));
    };
    opcional("Req: ", "CLIENTE_REQUISICAO");
    opcional("Placa: ", "CLIENTE_PLACA");
    opcional("Km: ", "CLIENTE_KM");
    p << (campo("CLIENTE_POSSUI_PRECO_ESPECIAL") == QLatin1String("T") ? Marcada(QStringLiteral("Preco especial: SIM"), 21)
                                                                        : QStringLiteral("<p>"))
      << QStringLiteral("<p>");
    const bool restrito = terminais_.EhSmartphone(chave) || terminais_.EhGPOS700Nenhum(chave);
    const QString hexa = campo("ABASTECIMENTO_HEXA");
    if (config_.BicosDebitoDinheiro != nullptr && config_.BicosDebitoDinheiro->BicoLiberadoPOS(hexa)) {
        if (!restrito) p << LinkMenu(base(), "PGAB_TEFDEB", "Pagar no DEBITO");
        if (!config_.DesabilitarDinheiro) p << LinkMenu(base(), "PGAB_DINHEIRO", "Pagar em DINHEIRO");
    } else {
        if (!restrito)
            p << LinkMenu(base(), "PGAB_TEFCRE", "Pagar no CREDITO") << LinkMenu(base(), "PGAB_TEFDEB", "Pagar no DEBITO");
        if (config_.CarteiraDigitalAtiva && !terminais_.TerminalSemCarteiraDigital(chave))
            p << LinkMenu(base(), "PGAB_CARDIG", "Carteira Digital");
        if (!config_.DesabilitarDinheiro) p << LinkMenu(base(), "PGAB_DINHEIRO", "Pagar em DINHEIRO");
    }
    const auto remova = [&](const char* a, const char* b2) {
        pagina::RemovaLinhasComTexto(p, QLatin1String(a));
        pagina::RemovaLinhasComTexto(p, QLatin1String(b2));
    };
    if (modalidade == QLatin1String("DIN")) remova("action=PGAB_TEFDEB", "action=PGAB_TEFCRE");
    if (modalidade == QLatin1String("DEB")) remova("action=PGAB_DINHEIRO", "action=PGAB_TEFCRE");
    if (modalidade == QLatin1String("CRE")) remova("action=PGAB_DINHEIRO", "action=PGAB_TEFDEB");
    p << QStringLiteral("<a href=\"") + b + QStringLiteral("veruzid.php/req?action=PGAB_SHOWABAST\">") +
             Esquerda(QStringLiteral("Retornar"), 20) + QStringLiteral("</a></form>");
    pagina::RodapeHTML(p);
    return true;
}

// ------------------------------------------------------------------ current-account customers

// Builds its own page in every case: an expired login gets the login page.
bool ServicoPOS::MenuCorrentista(const QString& chave, PaginaTerminal& p, QString&) {
    if (sessoes_.VendedorLogado(chave).isEmpty()) return PaginaLogin(chave, p);
    const QString b = Esc(base());
    p.clear();
    pagina::CabecalhoHTML(p);
    p << Titulo(QStringLiteral("POS PEMU SISTEMAS")) << Titulo(QStringLiteral("CORRENTISTA")) << QStringLiteral("<p>");
    int linhas = 2;
    p << QStringLiteral("<a href=\"") + b + QStringLiteral("veruzid.php/req?action=CC_Consulta\">") +
             Esquerda(QStringLiteral("Consulta"), 21) + QStringLiteral("</a><br>");
    ++linhas;
    if (!terminais_.EhSmartphone(chave) && !terminais_.EhGPOS700Nenhum(chave)) {
        p << QStringLiteral("<a href=\"") + b + QStringLiteral("veruzid.php/req?action=CC_Consulta_Cartao\">") +
                 Esquerda(QStringLiteral("Consulta via cartao"), 21) + QStringLiteral("</a><br>");
        ++linhas;
    }
    for (; linhas < 11; ++linhas) p << QStringLiteral("<p>");
    p << QStringLiteral("<a href=\"") + b + QStringLiteral("veruzid.php/\">") + Esquerda(QStringLiteral("Retornar"), 21) +
             QStringLiteral("</a>");
    pagina::RodapeHTML(p);
    return true;
}

namespace {

void FormularioCorrentista(const QString& base, bool versaoTexto, bool pagamento, bool toque, PaginaTerminal& p) {
    pagina::CabecalhoHTML(p);
    p << QStringLiteral("<form method=\"GET\" action=\"") + Esc(base) + QStringLiteral("veruzid.php/req\">")
      << QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"CC_Show_Consulta\">")
      << Titulo(QStringLiteral("POS PEMU SISTEMAS")) << Titulo(QStringLiteral("IDENTIFICACAO DO"))
      << Titulo(QStringLiteral("CORRENTISTA"));
    if (pagamento) p << QStringLiteral("<p>");
    p << Esquerda(QStringLiteral("> CPF/CNPJ ou CODIGO:"), 21) + QStringLiteral("<br>")
      << (versaoTexto ? QStringLiteral("<input type=\"text\" name=\"COD_CPFCNPJ\" value=\"\"><br>")
                      : QStringLiteral("<input type=\"text\" name=\"COD_CPFCNPJ\" data-swex-keymap=\"numeric\" "
                                       "maxlength=\"14\" value=\"\"><br>"))
      << QStringLiteral("<input type=\"submit\" name=\"btnGo\" value=\"Avancar\">");
    if (!pagamento) {
        p << QStringLiteral("<p>") << QStringLiteral("<p>") << LinkColchete(base, QStringLiteral("MAIN_CC_GETOP"), "Retornar");
    } else {
        for (int i = 0; i < 4; ++i) p << QStringLiteral("<p>");
        if (!toque) p << LinkColchete(base, QStringLiteral("GET_CARTAO"), "Leitura cartao");
        p << LinkColchete(base, QStringLiteral("MAIN"), "Retornar");
    }
    p << QStringLiteral("</form>");
    pagina::RodapeHTML(p);
}

}  // namespace

bool ServicoPOS::PaginaConsultaCorrentista(const QString& chave, PaginaTerminal& p, QString& msg) {
    if (!vendedorInformado(chave, msg)) return false;
    p.clear();
    FormularioCorrentista(base(), VersaoTexto(terminais_.VersaoTerminal(chave)), false, false, p);
    return true;
}

bool ServicoPOS::PaginaPagamentoCorrentista(const QString& chave, PaginaTerminal& p, QString& msg) {
    if (!vendedorInformado(chave, msg)) return false;
    if (config_.SoGerenteVendaCorrentista && !ehGerenteDaSessao(chave)) {
        msg = QStringLiteral("O pagamento de<br>CORRENTISTA deve<br>ser efetuado SOMENTE<br>pelo(a) gerente!<br>Avise-o, por favor!");
        return false;
    }
    p.clear();
    FormularioCorrentista(base(), VersaoTexto(terminais_.VersaoTerminal(chave)), true,
                          terminais_.EhTerminalTelaToque(chave), p);
    return true;
}

bool ServicoPOS::ExibaConsultaCorrentista(const QString& chave, const RequisicaoTerminal& r, PaginaTerminal& p,
                                          QString& msg) {
    sessoes_.ExcluaCamposSessao(chave, QStringLiteral("CORRENTISTA_"));
    if (!vendedorInformado(chave, msg)) return false;
    const bool gerente = ehGerenteDaSessao(chave);
    const Valor valor = TextoToValor(sessoes_.LeiaCampoSessao(chave, QStringLiteral("ABASTECIMENTO_VALOR")));
    const QString digitado = r.valor(QStringLiteral("QUERY.COD_CPFCNPJ=")).trimmed();
    if (TextoInteiroToValor(digitado) <= Valor()) return PaginaMenuPrincipal(chave, p);
    RegCliente c;
    if (digitado.size() < 11) {
        if (!ReturnCliente_ByCodigo(c, TextoInteiroToValor(digitado))) {
            msg = QStringLiteral("Nenhum cliente<br>encontrado com o<br>codigo<br>") + Esc(digitado);
            return false;
        }
    } else {
        if (!CPFCNPJInt64Valido(TextoInteiroToValor(digitado))) {
            msg = QStringLiteral("CPF/CNPJ<br>inválido!");
            return false;
        }
        if (!ReturnCliente_ByCPFCNPJ(c, TextoInteiroToValor(digitado))) {
            msg = QStringLiteral("Nenhum cliente<br>encontrado com o<br>CPF/CNPJ<br>") + Esc(digitado);
            return false;
        }
    }
    const int tipo = c.leia<"TIPO">();
    const QString nome = QString(c.leia<"NOME">()).trimmed();
    const QString razao = QString(c.leia<"RAZAOSOCIAL">()).trimmed();
    const QString cidade = QString(c.leia<"CIDADE">()).trimmed();
    const QString cpf = QString(c.leia<"CPF">()).trimmed(), cnpj = QString(c.leia<"CNPJ">()).trimmed();
    const int32_t codigoPemu = c.leia<"CODIGOPEMU">();
    const QString codigoId = QString::number(c.leia<"CODIGO">().bruto() / Valor::Escala);
    p.clear();
    pagina::CabecalhoHTML(p);
    p << Titulo(QStringLiteral("POS PEMU SISTEMAS"), gerente);
    if (tipo == 0) p << Titulo(QStringLiteral("CORRENTISTA"), gerente);
    if (tipo == 4) p << Titulo(QStringLiteral("CLIENTE"), gerente);
    p << QStringLiteral("<p>") << QStringLiteral("> ") + Esc(nome) + QStringLiteral("<br>");
    if (razao.left(nome.size()) != nome) p << QStringLiteral("<p>") << QStringLiteral("Razao: ") + Esc(razao) + QStringLiteral("<br>");
    if (!cidade.isEmpty())
        p << Esc(cidade) + QLatin1Char('/') + Esc(QString(c.leia<"UF">()).trimmed()) + QStringLiteral("<br>");
    p << Traco << QStringLiteral("Codigo: ") + Esc(codigoId) + QStringLiteral("<br>");
    if (!cpf.isEmpty()) p << QStringLiteral("CPF : <br>") + Esc(cpf) + QStringLiteral("<br>");
    if (!cnpj.isEmpty()) p << QStringLiteral("CNPJ: <br>") + Esc(cnpj) + QStringLiteral("<br>");
    p << Traco;
    const bool especial = ClientePossuiTabelaPrecoEspecial(codigoPemu);
    bool suficiente = false;
    QString permitidas;
    if (c.leia<"SITUACAO">() == 1) {
        p << CentralizeTexto(QStringLiteral("** BLOQUEADO **"), 21) + QStringLiteral("<br>")
          << QStringLiteral("Entre em contato com o escritorio para maiores informacoes.");
    } else {
        p << QStringLiteral("Status: ATIVO!<br>");
        Valor disponivel = c.leia<"LIMITE">();
        if (tipo == 0) {
            if (!config_.SoGerenteSaldo || gerente)
                p << QStringLiteral("Saldo : ") + AlinheTextoDireita(ValorToTextoMilhar(2, c.leia<"SALDO">()), 11) +
                         QStringLiteral("<br>");
            disponivel = std::min(disponivel + c.leia<"SALDO">(), TextoToValor(QStringLiteral("9999,99")));
            if (!config_.SoGerenteLimite || gerente)
                p << QStringLiteral("> Limite: ") + AlinheTextoDireita(ValorToTextoMilhar(2, disponivel), 11) +
                         QStringLiteral("<br>");
        } else if (tipo == 4) {
            disponivel = TextoToValor(QStringLiteral("999999,00"));
            p << QStringLiteral("> NÃO correntista!<br>") << QStringLiteral("Cadastro para<br>")
              << QStringLiteral("pgto A VISTA.<br>");
        }
        suficiente = valor < disponivel;
        const auto simNao = [](bool v) { return v ? QStringLiteral("SIM<br>") : QStringLiteral("NAO<br>"); };
        p << Traco << QStringLiteral("Preco especial: ") + simNao(especial)
          << QStringLiteral("Exige placa   ? ") + simNao(c.leia<"PLACAOBRIGATORIA">())
          << QStringLiteral("Somente placas<br>cadastradas   : ") + simNao(c.leia<"APENASPLACASCADASTRADAS">())
          << QStringLiteral("Exige Km      ? ") + simNao(c.leia<"KMOBRIGATORIO">()) << Traco;
        const bool biometria = c.leia<"BIOMETRIA">();
        if (!suficiente || (tipo != 0 && tipo != 4) || biometria) {
            if (tipo != 0)
                p << QStringLiteral("*****  ATENCAO  *****<br>CADASTRO  DO  CLIENTE<br>NAO  HABILITADO  PARA<br>"
                                    "PAGAMENTO A PRAZO!<br>");
            else if (biometria)
                p << QStringLiteral("*****  ATENCAO  *****<br>CONSUMOS  DO  CLIENTE<br>DEVEM  SER  APROVADOS<br>"
                                    "ATRAVES  DE BIOMETRIA!<br>");
            else
                p << QStringLiteral("*****  ATENCAO  *****<br>LIMITE INSUFICIENTE!!<br>PAGAMENTO A PRAZO NAO<br>"
                                    "AUTORIZADO!<br>");
            p << QStringLiteral("<p>");
        } else {
            QStringList campos{QStringLiteral("CORRENTISTA_INDEXFIELD"), QStringLiteral("CLIENTE_PADRAO")};
            QStringList valores{QString::number(c.leia<"INDEXFIELD">()), QString::number(tipo)};
            if (tipo == 4) {
                permitidas = ListeModalidadesCliente(codigoPemu);
                campos << QStringLiteral("CLIENTE_MODALIDADES_PERMITIDAS");
                valores << permitidas;
            }
            campos << QStringLiteral("CLIENTE_CODIGOPEMU") << QStringLiteral("CLIENTE_CODIGOID")
                   << QStringLiteral("CLIENTE_NOMEFANTASIA") << QStringLiteral("CLIENTE_POSSUI_PRECO_ESPECIAL");
            valores << QString::number(codigoPemu) << codigoId << nome << (especial ? QStringLiteral("T") : QStringLiteral("F"));
            sessoes_.GraveSessao(chave, QStringLiteral("PGAB_MAIN"), campos, valores);
        }
    }
    if (suficiente && (tipo == 0 || tipo == 4) && valor > Valor()) {
        if (tipo == 4) {
            const auto permite = [&](const char* item) {
                return permitidas.isEmpty() || permitidas.contains(QChar(0xFE) + QLatin1String(item) + QChar(0xFE));
            };
            if (permite("1")) p << LinkColchete(base(), QStringLiteral("cc_get_dados_adic|FORMAPG=DIN"), "Pagar em DINHEIRO");
            if (permite("4")) p << LinkColchete(base(), QStringLiteral("cc_get_dados_adic|FORMAPG=CRE"), "Pagar em CRÉDITO");
            if (permite("5")) p << LinkColchete(base(), QStringLiteral("cc_get_dados_adic|FORMAPG=DEB"), "Pagar em DÉBITO");
        } else {
            p << LinkColchete(base(), QStringLiteral("cc_get_dados_adic"), "Avançar");
        }
        p << LinkColchete(base(), QStringLiteral("main_pgab"), "Retornar");
    } else {
        p << LinkColchete(base(), valor > Valor() ? QStringLiteral("main_pgab") : QStringLiteral("mainmenu"), "Retornar");
    }
    pagina::RodapeHTML(p);
    return true;
}

bool ServicoPOS::PaginaDadosAdicionaisCorrentista(const QString& chave, const QString& forma, PaginaTerminal& p,
                                                  QString& msg) {
    if (!vendedorInformado(chave, msg)) return false;
    RegCliente c;
    const int32_t indice = sessoes_.LeiaCampoSessao(chave, QStringLiteral("CORRENTISTA_INDEXFIELD")).toInt();
    if (indice <= 0 || !ReturnCliente_ByIndex(c, indice)) {
        msg = QStringLiteral("Erro ao ler informacoes do cliente identificado na etapa anterior!");
        return false;
    }
    const auto campo = [&](const char* nome) { return Esc(sessoes_.LeiaCampoSessao(chave, QLatin1String(nome))); };
    sessoes_.GraveSessao(chave, QStringLiteral("PGAB_MAIN"), {QStringLiteral("CLIENTE_MODALIDADE_PGTO")}, {forma});
    p.clear();
    pagina::CabecalhoHTML(p);
    p << QStringLiteral("<form method=\"GET\" action=\"") + Esc(base()) + QStringLiteral("veruzid.php/req\">")
      << QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"CC_CHECK_DADOS_ADIC\">")
      << Titulo(QStringLiteral("POS PEMU SISTEMAS")) << Titulo(QStringLiteral("DADOS ADICIONAIS"))
      << QStringLiteral("> Cliente: ") + Esc(QString(c.leia<"NOME">()).trimmed().left(21)) + QStringLiteral("<br>");
    if (forma == QLatin1String("DEB")) p << QStringLiteral("> Pgto: DEBITO<br>");
    if (forma == QLatin1String("CRE")) p << QStringLiteral("> Pgto: CREDITO<br>");
    if (forma == QLatin1String("DIN")) p << QStringLiteral("> Pgto: DINHEIRO<br>");
    p << (c.leia<"PLACAOBRIGATORIA">() ? QStringLiteral("* Placa:<br>") : QStringLiteral("> Placa:<br>"));
    if (c.leia<"APENASPLACASCADASTRADAS">()) {
        p << QStringLiteral("<select name=\"Placa\">");
        QStringList placas;
        ListePlacasCliente(indice, placas);
        QStringList campos;
        for (const QString& linha : placas) {
            SepareCamposMinimo(QChar(0xFE), linha, campos, 2);
            const QString placa = Esc(campos[0].trimmed());
            p << QStringLiteral("<option value=\"") + placa + QStringLiteral("\">") + placa + QStringLiteral("</option>");
        }
        p << QStringLiteral("</select>") << QStringLiteral("<br>");
    } else {
        p << QStringLiteral("<input type=\"text\" name=\"Placa\" value=\"") + campo("CORRENTISTA_PLACA") + QStringLiteral("\">")
          << QStringLiteral("<br>");
    }
    p << (c.leia<"KMOBRIGATORIO">() ? QStringLiteral("* Hodometro (Km):<br>") : QStringLiteral("> Hodometro (Km):<br>"))
      << QStringLiteral("<input type=\"text\" name=\"Km\" value=\"") + campo("CORRENTISTA_KM") + QStringLiteral("\">")
      << QStringLiteral("<br>") << QStringLiteral("> Requisicao:<br>")
      << QStringLiteral("<input type=\"text\" name=\"Requisicao\" value=\"") + campo("CORRENTISTA_REQUISICAO") +
             QStringLiteral("\">")
      << QStringLiteral("<br>") << QStringLiteral("<input type=\"submit\" value=\"Avancar\">")
      << LinkColchete(base(), QStringLiteral("MAIN_GETAB"), "Retornar") << QStringLiteral("</form>");
    pagina::RodapeHTML(p);
    return true;
}

bool ServicoPOS::ConfiraDadosAdicionaisCorrentista(const QString& chave, const RequisicaoTerminal& r, QString& msg) {
    if (!vendedorInformado(chave, msg)) return false;
    RegCliente c;
    const int32_t indice = sessoes_.LeiaCampoSessao(chave, QStringLiteral("CORRENTISTA_INDEXFIELD")).toInt();
    if (indice <= 0 || !ReturnCliente_ByIndex(c, indice)) {
        msg = QStringLiteral("Erro ao ler informacoes do cliente identificado na etapa anterior!");
        return false;
    }
    const QString placa = r.valor(QStringLiteral("QUERY.PLACA=")).trimmed();
    const QString km = r.valor(QStringLiteral("QUERY.KM=")).trimmed();
    const QString requisicao = r.valor(QStringLiteral("QUERY.REQUISICAO=")).trimmed();
    sessoes_.GraveSessao(chave, QStringLiteral("MAIN"),
                         {QStringLiteral("CORRENTISTA_PLACA"), QStringLiteral("CORRENTISTA_KM"),
                          QStringLiteral("CORRENTISTA_REQUISICAO")},
                         {placa, km, requisicao});
    if (placa.isEmpty() && c.leia<"PLACAOBRIGATORIA">()) {
        msg = QStringLiteral("Campo PLACA <br>de preenchimento<br>obrigatorio!");
        return false;
    }
    if (!placa.isEmpty() && !PlacaValida(placa)) {
        msg = QStringLiteral("PLACA invalida<br>\"") + Esc(placa) + QStringLiteral("\"!<br>Verifique o <br>preenchimento!");
        return false;
    }
    int64_t n = 0;
    if (!km.isEmpty()) {
        if (!SoDigitos(km)) {
            msg = QStringLiteral("Campo KM deve<br>possuir apenas<br>caracteres numericos!");
            return false;
        }
        if (!Inteiro64Positivo(km.left(8), n)) {
            msg = QStringLiteral("Campo KM<br>invalido!");
            return false;
        }
    }
    if (c.leia<"KMOBRIGATORIO">() && !Inteiro64Positivo(km.left(8), n)) {
        msg = QStringLiteral("KM informado<br>invalido!<br>Verifique o <br>preenchimento!");
        return false;
    }
    return true;
}
