#include "handheld/servico_pos.h"

#include "handheld/cupom_pos.h"
#include "handheld/pagamento_pos.h"

#include "common/campos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/senha_protegida.h"
#include "common/texto.h"
#include "common/valores.h"
#include "registry/employees/funcionarios.h"
#include "registry/employees/senhas_funcionarios.h"

#include <algorithm>

using pagina::Esc;

namespace {

QString Pad(const QString& texto) { return AlinheTextoEsquerda(texto, pagina::LarguraLegenda); }

bool Liga(const QStringList& opcoes, const char* nome, bool padrao) {
    const QString v = ReturnRestoItemPrefixo(opcoes, QLatin1String(nome) + QLatin1Char('=')).trimmed().toUpper();
    if (v.isEmpty()) return padrao;
    return padrao ? !v.startsWith(QLatin1Char('F')) : v.startsWith(QLatin1Char('T'));
}

// The password in the form that holds for the employee: the older one of his record while it is
// set, else the protected one the till keeps. Read only: storing a password typed in the older
// form again is the till's, on its main thread.
bool SenhaVendedorConfere(const RegFuncionario& f, const QString& senha) {
    const QString antiga = f.leia<"SENHA">();
    if (!antiga.trimmed().isEmpty()) return SenhaConfereFormaAntiga(antiga, senha);
    SenhaProtegida protegida;
    return LeiaSenhaProtegidaFuncionario(f, protegida) && SenhaConfere(protegida, senha);
}

}  // namespace

ConfigPOS LeiaConfigPOS(const QStringList& o) {
    ConfigPOS c;
    const auto texto = [&](const char* nome) {
        return ReturnRestoItemPrefixo(o, QLatin1String(nome) + QLatin1Char('=')).trimmed();
    };
    c.EnderecoServidorPHP = texto("VERUZID_ENDERECOSERVIDOR_PHP");
    c.CodigosGerente = texto("VERUZID_CODIGOSPEMU_ACESSOGERENTE");
    c.DesabilitarLoginCartao = Liga(o, "VERUZID_DESABILITAR_LOGIN_VIA_CARTAO", false);
    c.PagamentoComPreset = Liga(o, "VERUZID_PAGAMENTO_COM_PRESET", true);
    c.DesabilitarAvulso = Liga(o, "VERUZID_DESABILITAR_AVULSO", false);
    c.SoGerenteAvulso = Liga(o, "VERUZID_SOGERENTE_PAGAMENTOAVULSO", true);
    c.ImpressaoCFe = Liga(o, "VERUZID_IMPRESSAOCFE_HABILITAR", false);
    c.PrecoDiferenciado = Liga(o, "VERUZID_MUDANCA_PPL_BOMBA_PRECO_DIFERENCIADO", false);
    c.VendaPorBicoBicos = texto("VERUZID_VENDAPORBICO_BICOS");
    c.SoGerenteTEFAdministrativo = Liga(o, "VERUZID_SOGERENTE_TEFADMINISTRATIVO", false);
    c.SoGerentePosicaoEncerrantes = Liga(o, "VERUZID_SOGERENTE_POSICAOENCERRANTES", false);
    c.SoGerenteResumoVendedor = Liga(o, "VERUZID_SOGERENTE_RESUMOVENDEDOR", false);
    c.SoGerenteResumoPOS = Liga(o, "VERUZID_SOGERENTE_RESUMOPOS", false);
    c.SoGerenteEncerramentoPOS = Liga(o, "VERUZID_SOGERENTE_ENCERRAMENTOPOS", true);
    const auto inteiro = [&](const char* nome, int padrao) {
        const QString v = texto(nome);
        return v.isEmpty() ? padrao : v.toInt();
    };
    c.QdeAbastecimentosVendedor = std::clamp(inteiro("VERUZID_QDEABASTECIMENTOS_VENDEDOR", 1), 1, 7);
    int minutos = inteiro("VERUZID_LISTARABASTECIMENTOS_TERMINADOS_HA", 60);
    if (minutos < 0) minutos = 60;
    c.MinutosAbastecimentosTerminados = minutos >= 1 && minutos <= 10 ? 10 : minutos;
    c.DesabilitarDinheiro = Liga(o, "VERUZID_DESABILITAR_DINHEIRO", false);
    c.PrecoEspecialDebito = inteiro("VERUZID_PRECOESPECIAL_DEBITO", 0);
    c.PrecoEspecialCredito = inteiro("VERUZID_PRECOESPECIAL_CREDITO", 0);
    c.SoGerenteVendaCorrentista = Liga(o, "VERUZID_SOGERENTE_VENDAPARACORRENTISTA", false);
    c.SoGerenteSaldo = Liga(o, "VERUZID_SOGERENTE_EXIBICAOSALDOATUAL", false);
    c.SoGerenteLimite = Liga(o, "VERUZID_SOGERENTE_EXIBICAOLIMITECREDITO", false);
    c.FormaPadraoDebito = TextoToInteiro(texto("VERUZID_FORMAPGPADRAO_DEBITO"));
    c.FormaPadraoCredito = TextoToInteiro(texto("VERUZID_FORMAPGPADRAO_CREDITO"));
    c.ViaIdentificada = texto("VERUZID_VIA_IDENTIFICADA").toUpper() != QLatin1String("F");
    c.PgtoCupomDebito = TextoToInteiro(texto("VERUZID_PGTOCUPOM_DEBITO"));
    c.PgtoCupomCredito = TextoToInteiro(texto("VERUZID_PGTOCUPOM_CREDITO"));
    c.CreditoParceladoCupom = texto("VERUZID_SOGERENTE_PGTOCUPOM_CREDITO_PARCELADO") == QLatin1String("T");
    c.TipoDANFECFe = TextoToInteiro(texto("VERUZID_IMPRESSAOCFE_TIPODANFE")) == 1 ? 1 : 0;
    return c;
}

ServicoPOS::ServicoPOS(ConfigPOS config, Conexao* conexaoServidor)
    : config_(std::move(config)), conexaoServidor_(conexaoServidor), sessoes_(conexaoServidor) {}

QByteArray ServicoPOS::Atenda(const RequisicaoTerminal& requisicao) {
    RequisicaoTerminal r = requisicao;
    PaginaTerminal p;
    AtendaRequisicao(r.acao(), r, p);
    const QString chave = r.terminal();
    if (RecebeErroConfiguracao(chave)) return Codec::paraWin1252(MensagemServicoInativo) + "\n\r";
    if (!p.isEmpty()) {
        if (terminais_.EhModeloIWL280(chave)) RegistroTerminais::AdaptePaginaIWL280(p);
        if (terminais_.EhTerminalTelaToque(chave)) RegistroTerminais::AdaptePaginaTelaToque(p);
    }
    return pagina::ParaEnvio(p);
}

bool ServicoPOS::AtendaRequisicao(QString acao, RequisicaoTerminal& r, PaginaTerminal& p) {
    const QString chave = r.terminal();
    const QString versao = r.versaoPonte();
    if (versao != QLatin1String(VersaoPHPEsperada))
        return pagina::PaginaMensagem(
            base(), QStringLiteral("MAIN"),
            QStringLiteral("Versao do VERUZID.PHP<br>em execucao (") + Esc(versao) +
                QStringLiteral(") <br>incorreta!<br>Versao<br>esperada: ") + VersaoPHPEsperada +
                QStringLiteral(". <br>Atualize-a!"),
            p) && false;
    if (!terminais_.RegistreTerminal(chave, r.agenteUsuario()))
        return pagina::PaginaMensagem(
            base(), QStringLiteral("MAIN"),
            QStringLiteral("Acesso NAO reconhecido como realizado a partir de um POS. Navegacao NEGADA!"), p) &&
            false;
    acao = UpperCaseAcentuado(acao.remove(QLatin1Char('?')));

    QString msg;
    const auto falha = [&](bool ok, const char* acaoFalha) {
        if (!ok) pagina::PaginaMensagem(base(), QLatin1String(acaoFalha), msg, p);
        return ok;
    };
    if (acao == QLatin1String("GET_CARTAO"))
        acao = sessoes_.LeiaCampoSessao(chave, QStringLiteral("GETCARTAO_TIPO")) == QLatin1String("CORRENTISTA_CONSULTA")
                   ? QStringLiteral("GET_CARTAO_CORRENTISTA_CONSULTA")
                   : QStringLiteral("GET_CARTAO_VENDEDOR");
    if (acao == QLatin1String("GET_CARTAO_CORRENTISTA_CONSULTA")) return cartaoCorrentista(r, p);
    if (acao == QLatin1String("GET_CARTAO_VENDEDOR")) return cartaoVendedor(r, p);
    if (acao == QLatin1String("MAIN_OUTROS")) return PaginaOutrasOpcoes(chave, p);
    if (acao == QLatin1String("LOGIN_MANUAL")) {
        if (!LoginManual(chave, r, msg, p)) return falha(false, "LOGIN");
        return AtendaRequisicao(QStringLiteral("MAIN"), r, p);
    }
    if (acao == QLatin1String("CC_CONSULTA_CARTAO"))
        return PaginaLeituraCartao(QStringLiteral("CORRENTISTA_CONSULTA"), chave, p);
    if (acao == QLatin1String("MAIN_TESTE_POST")) return PaginaTestePost(p);
    if (acao == QLatin1String("LOGIN")) return PaginaLogin(chave, p);
    static const QStringList Principal{QStringLiteral("MAIN"), QStringLiteral("MAINMENU"),
                                       QStringLiteral("MAIN_MENU"), QString()};
    if (Principal.contains(acao)) return PaginaMenuPrincipal(chave, p) || PaginaLogin(chave, p);
    bool resultado = false;
    if (atendaCuponsAvulsos(acao, r, p, resultado)) return resultado;
    if (atendaAbastecimentos(acao, r, p, resultado)) return resultado;
    if (acao.startsWith(QLatin1String("PGAB_")) || acao == QLatin1String("TEF_RESPOSTA_TRN1")) {
        bool ok = false;
        if (AtendaPagamentoAbastecimento(acao, r, p, ok)) return ok;
    }
    if (atendaResumosPrecos(acao, r, p, resultado)) return resultado;
    // Any other action, as MAIN: the main menu, or the login page to a terminal with no seller
    // logged in.
    return PaginaMenuPrincipal(chave, p) || PaginaLogin(chave, p);
}

bool ServicoPOS::EhCodigoGerente(const QString& codigoPemu) const {
    return !codigoPemu.isEmpty() &&
           config_.CodigosGerente.contains(QLatin1Char('|') + codigoPemu + QLatin1Char('|'));
}

bool ServicoPOS::ehGerenteDaSessao(const QString& chave) {
    return EhCodigoGerente(sessoes_.LeiaCampoSessao(chave, QStringLiteral("VENDEDOR_CODIGOPEMU")));
}

bool ServicoPOS::PaginaLogin(const QString& chave, PaginaTerminal& p) {
    // A seller who leaves (or whose login expired) holds no fueling any longer.
    LibereAbastecimentosReservados(chave);
    LibereReservasTerminalPOS(conexaoServidor_, chave);
    sessoes_.LimpeSessao(chave);
    PagamentoAbastecimentoPOS(*this).LibereCarteira(chave);
    const ConfigPOS& c = config_;
    const QString nome = Esc(Pad(c.NomeEmpresa));
    const QString cidade = Esc(Pad(c.CidadeEmpresa + QLatin1Char(' ') + c.UFEmpresa));
    const QString cnpj = Esc(c.CNPJEmpresa);
    const QString versao = Esc(c.VersaoSistema.toLower());
    const QString versaoTerminal = Esc(terminais_.VersaoTerminal(chave));
    const QString serie = Esc(terminais_.NumeroSerieTerminal(chave));
    const QString ip = Esc(chave);
    const QString formManual = QStringLiteral("<form method=\"GET\" action=\"") + Esc(base()) +
                               QStringLiteral("veruzid.php/req\">") +
                               QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"LOGIN_MANUAL\">");
    const QString formCartao = QStringLiteral("<form name=\"frmMain\" action=\"") + Esc(base()) +
                               QStringLiteral("getsitef_cartao.php\" method=\"SITEF_CARTAO\">");
    const QString senha =
        QStringLiteral("<input type=\"password\" name=\"LOGIN\" maxlength=\"10\" data-swex-keymap=\"numeric\"><br>");
    const QString botao4 = QStringLiteral("<input type=\"submit\" value=\"  VERUZID  \"><br><p>");
    const auto botao = [](const char* legenda) {
        return QStringLiteral("<input type=\"submit\" value=\"") + QLatin1String(legenda) + QStringLiteral("\"><br>");
    };
    const QString rodapeTerminal = Esc(Pad(QStringLiteral("PEMUPDV v") + c.VersaoSistema.toLower())) +
                                   QStringLiteral("<br>") + Esc(Pad(QStringLiteral("SO v") + terminais_.VersaoTerminal(chave))) +
                                   QStringLiteral("<br>") + Esc(Pad(QStringLiteral("IP ") + chave)) + QStringLiteral("<br>") +
                                   Esc(Pad(QStringLiteral("NS ") + terminais_.NumeroSerieTerminal(chave))) +
                                   QStringLiteral("<br>") + QStringLiteral("</form>");
    p.clear();
    pagina::CabecalhoHTML(p);
    if (terminais_.EhTerminalTelaToque(chave)) {
        p << formManual + nome + QStringLiteral("<br>") + QStringLiteral("CNPJ: ") + cnpj + QStringLiteral("<br>") + cidade +
                 QStringLiteral("<br><p>")
          << QStringLiteral("IDENTIFIQUE-SE :<br>") << senha
          << QStringLiteral("<input type=\"submit\" value=\"ACESSAR\"><br><p>PEMUPDV v") + versao +
                 QStringLiteral("     APP v") + Esc(terminais_.VersaoAplicativoTerminal(chave)) + QStringLiteral("<br>") +
                 QStringLiteral("IP ") + ip + QStringLiteral("<br>") + QStringLiteral("NUMERO LÓGICO DO POS ") + serie +
                 QStringLiteral("<br>") + QStringLiteral("</form>");
    } else if (c.DesabilitarLoginCartao) {
        const bool texto = versaoTerminal.startsWith(QLatin1String("B03")) || versaoTerminal.startsWith(QLatin1String("03"));
        p << formManual + nome + QStringLiteral("<br>") + cidade + QStringLiteral("<br>") + Esc(Pad(c.CNPJEmpresa)) +
                 QStringLiteral("<br>")
          << (texto ? QStringLiteral("<input type=\"text\" name=\"LOGIN\"><br>") : senha)
          << botao("POS PEMU SISTEMAS") + botao(" IDENTIFIQUE-SE ") + botao(" CODIGO + SENHA ") + botao4 +
                 rodapeTerminal;
    } else if (terminais_.EhModeloIWL280(chave)) {
        p << formCartao + nome + QStringLiteral("<br>") + Esc(Pad(c.CNPJEmpresa)) + QStringLiteral("<br><p>") +
                 QStringLiteral("<input type=\"submit\" value=\"POS PEMU SISTEMAS\"><br><p>") +
                 Esc(Pad(QStringLiteral("SO v") + terminais_.VersaoTerminal(chave))) + QStringLiteral("<br>") +
                 Esc(Pad(QStringLiteral("IP ") + chave)) + QStringLiteral("<br>") +
                 Esc(Pad(QStringLiteral("NS ") + terminais_.NumeroSerieTerminal(chave))) + QStringLiteral("<br>") +
                 QStringLiteral("</form>");
    } else {
        p << formCartao + nome + QStringLiteral("<br>") + cidade + QStringLiteral("<br>") + Esc(Pad(c.CNPJEmpresa)) +
                 QStringLiteral("<br><p>")
          << botao("POS PEMU SISTEMAS") + botao("  TECLE ENTRA") + botao("  PARA INICIAR") + botao4 + rodapeTerminal;
    }
    pagina::RodapeHTML(p);
    return true;
}

bool ServicoPOS::LoginManual(const QString& chave, const RequisicaoTerminal& r, QString& msg, PaginaTerminal& p) {
    const QString login = r.valor(QStringLiteral("QUERY.LOGIN="));
    const QString tresDigitos =
        QStringLiteral("Informe seu código<br>de vendedor com 3<br>dígitos, seguido de<br>sua senh&#97;.");
    bool soDigitos = !login.isEmpty();
    for (QChar ch : login) soDigitos = soDigitos && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    if (!soDigitos) {
        msg = tresDigitos;
        return false;
    }
    const int32_t codigo = login.left(3).toInt();
    const QString senha = login.mid(3);
    if (codigo <= 0) {
        msg = tresDigitos;
        return false;
    }
    if (senha.size() <= 2) {
        msg = QStringLiteral("Informe uma senh&#97;<br>de acess&#111;<br>com pelo menos<br>3 dígitos!");
        return false;
    }
    RegFuncionario f;
    if (!ReturnFuncionario_ByCodigo(f, codigo)) {
        msg = QStringLiteral("Vendedor com código<br>") + QString::number(codigo) + QStringLiteral(" NÃO encontrado");
        return false;
    }
    if (!SenhaVendedorConfere(f, senha)) {
        msg = Esc(Pad(QString(f.leia<"NOME">()).left(20) + QLatin1Char(','))) + QStringLiteral("<br>") +
              QStringLiteral("Senh&#97;<br>") + QStringLiteral("de acess&#111;<br>") + QStringLiteral("incorreta!");
        return false;
    }
    QString nome;
    if (RegistreLoginVendedor(chave, codigo, msg, nome) > 0) return true;
    return PaginaLogin(chave, p);
}

int32_t ServicoPOS::RegistreLoginVendedor(const QString& chave, int32_t codigo, QString& msg, QString& login) {
    return registreVendedor(chave, codigo, QStringLiteral("LOGIN"), msg, login);
}

int32_t ServicoPOS::registreVendedor(const QString& chave, int32_t codigo, const QString& menu, QString& msg,
                                     QString& login) {
    msg = QStringLiteral("Vendedor(a) NAO<br>encontrado(a)!");
    if (codigo <= 0) {
        msg = QStringLiteral("Vendedor(a) <br>invalido(a)!");
        return 0;
    }
    msg = QStringLiteral("Vendedor(a) ") + QString::number(codigo) + QStringLiteral("<br>NAO encontrado(a)!");
    RegFuncionario f;
    if (!ReturnFuncionario_ByCodigo(f, codigo)) return 0;
    const DadosFuncionario d = DadosDe(f);
    login = d.Nome;
    // The password stays in the employee file: the session is readable by the bridge.
    sessoes_.GraveSessao(chave, menu,
                         {QStringLiteral("VENDEDOR_CODIGOID"), QStringLiteral("VENDEDOR_CODIGOPEMU"),
                          QStringLiteral("VENDEDOR_LOGIN"), QStringLiteral("VENDEDOR_EXPIRACAO_LOGIN")},
                         {QString::number(codigo), QString::number(d.CodigoPemu), d.Nome,
                          ValorToTextoLivre(sessoes_.ExpiracaoNova())});
    return d.CodigoPemu;
}

bool ServicoPOS::PaginaMenuPrincipal(const QString& chave, PaginaTerminal& p) {
    const QString vendedor = sessoes_.VendedorLogado(chave);
    if (vendedor.isEmpty()) return false;
    sessoes_.ReinicieSessao(chave);
    LibereReservasTerminalPOS(conexaoServidor_, chave);
    PagamentoAbastecimentoPOS(*this).LibereCarteira(chave);
    const bool gerente = ehGerenteDaSessao(chave);
    LibereAbastecimentosReservados(chave);
    const bool toque = terminais_.EhTerminalTelaToque(chave);
    const bool restrito = terminais_.EhSmartphone(chave) || terminais_.EhGPOS700Nenhum(chave);
    p.clear();
    pagina::CabecalhoHTML(p);
    int linhas = 0;
    if (!terminais_.EhModeloIWL280(chave)) {
        p << pagina::Banner(QStringLiteral("POS PEMU SISTEMAS"), gerente)
          << pagina::Banner(QStringLiteral("MENU PRINCIPAL"), gerente) << QStringLiteral("<p>");
        linhas = 2;
    }
    const auto entrada = [&](const char* curta, const char* longa, const char* acao) {
        const QString legenda = toque && longa != nullptr ? QString::fromUtf8(longa) : Pad(QString::fromUtf8(curta));
        p << pagina::Link(base(), QLatin1String(acao), Esc(legenda)) + QStringLiteral("<br>");
        ++linhas;
    };
    entrada("Pgto abastecimento", "Pagamento de abastecimento", "main_pgab");
    if (gerente || !config_.VendaPorBicoBicos.trimmed().isEmpty())
        entrada("Pgto bico", "Pagamento do bico", "main_pgab_bico");
    if (config_.PagamentoComPreset && !restrito) entrada("Pgto com preset", "Pagamento com preset", "main_preset");
    if (!restrito) entrada("Pgto cupom fiscal", "Pagamento de cupom fiscal", "main_pgcf");
    if (!config_.DesabilitarAvulso && !restrito) {
        if (!config_.SoGerenteAvulso || gerente)
            entrada("Pgto avulso", "Pagamento avulso", "main_pgav");
        else
            ++linhas;
    }
    if (config_.ImpressaoCFe && !terminais_.EhSmartphone(chave))
        entrada("Impressão CFe", "Impressão de CFe", "main_load_impCFe");
    if (config_.PrecoDiferenciado)
        entrada("Preço diferenciado", nullptr, "main_preco_dif");
    else
        entrada("Simulador de precos", nullptr, "main_calc");
    if (!config_.ModuloVarnel) entrada("Correntista", nullptr, "main_cc_getop");
    entrada("Outras opcoes", "Outras opções", "main_outros");
    for (; linhas < 11; ++linhas) p << QStringLiteral("<p>");
    p << pagina::Link(base(), QStringLiteral("login"), Esc(Pad(QStringLiteral("Sair ") + ReturnPalavraAposPonto(vendedor))));
    pagina::RodapeHTML(p);
    return true;
}

bool ServicoPOS::PaginaOutrasOpcoes(const QString& chave, PaginaTerminal& p) {
    const bool gerente = ehGerenteDaSessao(chave);
    p.clear();
    pagina::CabecalhoHTML(p);
    p << pagina::Banner(QStringLiteral("POS PEMU SISTEMAS"), gerente)
      << pagina::Banner(QStringLiteral("OUTRAS OPCOES"), gerente) << QStringLiteral("<p>");
    int linhas = 3;
    const auto entrada = [&](const char* legenda, const char* acao) {
        p << pagina::Link(base(), QLatin1String(acao), Esc(Pad(QString::fromUtf8(legenda)))) + QStringLiteral("<br>");
        ++linhas;
    };
    if (!terminais_.EhSmartphone(chave)) {
        if (!terminais_.EhTerminalTelaToque(chave) || terminais_.EhGPOS700SoftwareExpress(chave)) {
            const QString b = Esc(base());
            p << QStringLiteral("<a href=\"") + b + QStringLiteral("veruzid.php/req?action=main_tefadm_reimpUltComp\" >") +
                     Esc(Pad(QStringLiteral("Reimpressão último"))) + QStringLiteral("</a><br>")
              << QStringLiteral("<a href=\"") + b + QStringLiteral("veruzid.php/req?action=main_tefadm_reimpComp\"    >") +
                     Esc(Pad(QStringLiteral("Reimpressão anterior"))) + QStringLiteral("</a><br>");
            linhas += 2;
            if (!config_.SoGerenteTEFAdministrativo || gerente)
                entrada("TEF Administrativo", "main_tefadm");
            else
                ++linhas;
        }
        if (!config_.SoGerentePosicaoEncerrantes || gerente) entrada("Posicao encerrantes", "relat_encnow");
        if (!config_.SoGerenteResumoVendedor || gerente) entrada("Resumo do vendedor", "relat_resven");
        if (!config_.SoGerenteResumoPOS || gerente) entrada("Resumo do POS", "relat_respos");
        if (!config_.SoGerenteEncerramentoPOS || gerente) entrada("Encerramento do POS", "encpos_main");
        entrada("Resumo diário POS", "resdiapos_main");
    }
    if (config_.CarteiraDigitalAtiva && !terminais_.TerminalSemCarteiraDigital(chave)) {
        if (terminais_.EhTerminalTelaToque(chave))
            p << QStringLiteral("<a href=\"") + Esc(base()) +
                     QStringLiteral("veruzid.php/req?action=PGAB_CARDIG_CONSULTA\">Estorno carteira digital</a>");
        else
            entrada("Estorno cart. digital ", "PGAB_CARDIG_CONSULTA");
    }
    p << QStringLiteral("<p>");
    for (; linhas < 11; ++linhas) p << QStringLiteral("<p>");
    p << QStringLiteral("<a href=\"") + Esc(base()) + QStringLiteral("veruzid.php/\">") + Pad(QStringLiteral("Retornar")) +
             QStringLiteral("</a>");
    pagina::RodapeHTML(p);
    return true;
}

bool ServicoPOS::PaginaLeituraCartao(const QString& tipo, const QString& chave, PaginaTerminal& p) {
    sessoes_.ExcluaCamposSessao(chave, QStringLiteral("GETCARTAO_TIPO"));
    sessoes_.GraveSessao(chave, QStringLiteral("MAIN"), {QStringLiteral("GETCARTAO_TIPO")}, {tipo.toUpper()});
    p.clear();
    pagina::CabecalhoHTML(p);
    p << QStringLiteral("<form name=\"frmMain\" action=\"") + Esc(base()) +
             QStringLiteral("getsitef_cartao.php\" method=\"SITEF_CARTAO\">.<br><input type=\"submit\" value=\"Ok\"></form>"
                            "<script>document.frmMain.submit();</script>");
    pagina::RodapeHTML(p);
    return true;
}

bool ServicoPOS::PaginaTestePost(PaginaTerminal& p) {
    p.clear();
    pagina::CabecalhoHTML(p);
    const QString b = Esc(base());
    p << QStringLiteral("<form name=\"frmMain\" action=\"") + b +
             QStringLiteral("getsitef_teste.php\" method=\"SITEF_INFO\">>POST SITEF_INFO<br><p>...Identifique-se,<br>"
                            ".....por favor.<p><input type=\"submit\" value=\"Avancar\"><a href=\"") +
             b + QStringLiteral("veruzid.php/\">Retornar</a></form><script>document.frmMain.submit();</script>");
    pagina::RodapeHTML(p);
    return true;
}

QString ServicoPOS::ReturnCartaoLido(const QString& chave) {
    const QString resposta = sessoes_.LeiaCampoSessao(chave, QStringLiteral("SITEF_CODRESP"));
    if (resposta != QLatin1String("0")) return resposta;
    const QString trilha = sessoes_.LeiaCampoSessao(chave, QStringLiteral("SITEF_TRILHA1_MASCARADO"));
    const QString pan = sessoes_.LeiaCampoSessao(chave, QStringLiteral("SITEF_PAN_CARTAO_MASCARADO"));
    if (trilha.isEmpty() && !pan.isEmpty()) return pan;
    return trilha.isEmpty() ? QStringLiteral("0") : trilha.left(16);
}

bool ServicoPOS::cartaoCorrentista(RequisicaoTerminal& r, PaginaTerminal& p) {
    const QString valor = ReturnCartaoLido(r.terminal());
    if (valor == QLatin1String("13")) return AtendaRequisicao(QStringLiteral("MAINMENU"), r, p) && false;
    const auto recuse = [&](const QString& msg) {
        pagina::PaginaMensagem(base(), QStringLiteral("MAINMENU"), msg, p);
        return false;
    };
    if (valor.size() < 10)
        return recuse(QStringLiteral("> CARTAO lido NAO<br>> pertence a faixa<br>> numerica reservada<br>> para "
                                     "identificacao<br>> de correntista!<br>> COD SITEF: ") + Esc(valor));
    const QString bin = valor.left(6), tipo = valor.mid(6, 1), codigo = valor.mid(7, 6), associado = valor.mid(13, 3);
    const QString partes = Esc(bin + tipo + codigo + associado) + QStringLiteral("<br>");
    if (bin != QLatin1String("993522"))
        return recuse(QStringLiteral("> CARTAO lido NAO e <br>> valido para identi-<br>> ficacao de cliente!<br>> BIN "
                                     "incorreto!<br>> ") + partes);
    if (tipo != QLatin1String("9"))
        return recuse(QStringLiteral("> CARTAO lido NAO e <br>> valido para identi-<br>> ficacao de <br>> "
                                     "correntista!<br>> TIPO incorreto!<br>> ") + partes);
    if (codigo.toLongLong() <= 0)
        return recuse(QStringLiteral("> CARTAO lido NAO e <br>> valido para identi-<br>> ficacao de cliente!<br>> "
                                     "Codigo ZERO!<br>> ") + partes);
    r.adicione(QStringLiteral("QUERY.COD_CPFCNPJ=") + codigo);
    r.adicione(QStringLiteral("QUERY.COD_ASSOCIADO=") + associado);
    QString msg;
    if (ExibaConsultaCorrentista(r.terminal(), r, p, msg)) return true;
    return recuse(msg);
}

bool ServicoPOS::cartaoVendedor(RequisicaoTerminal& r, PaginaTerminal& p) {
    const QString chave = r.terminal();
    const QString valor = ReturnCartaoLido(chave);
    if (valor == QLatin1String("13")) return AtendaRequisicao(QStringLiteral("MAINMENU"), r, p) && false;
    const auto recuse = [&](const QString& msg) {
        pagina::PaginaMensagem(base(), QStringLiteral("MAINMENU"), msg, p);
        return false;
    };
    if (valor.size() < 10)
        return recuse(QStringLiteral("> CARTAO lido NAO<br>> pertence a faixa<br>> numerica reservada<br>> para "
                                     "identificacao<br>> do(a) operador(a)!<br>> COD SITEF: ") + Esc(valor));
    QString bin = valor.left(6), tipo = valor.mid(6, 2), codigo = valor.mid(8, 8);
    if (valor.contains(QLatin1Char('*'))) {
        if (bin.startsWith(QLatin1String("8585"))) bin = QStringLiteral("8585");
        tipo = QStringLiteral("01");
        codigo = valor.mid(valor.lastIndexOf(QLatin1Char('*')) + 1);
        const QString empresa = codigo.left(3);
        codigo = codigo.mid(3);
        if (empresa.toInt() != config_.CodigoEmpresa)
            return recuse(QStringLiteral("> CARTAO lido NAO<br>> pertence a esta<br>> empresa (") + Esc(empresa) +
                          QStringLiteral(").<br>"));
    }
    const QString partes = Esc(bin + tipo + codigo) + QStringLiteral("<br>");
    if (bin != QLatin1String("993522") && bin != QLatin1String("8585"))
        return recuse(QStringLiteral("> CARTAO lido NAO e <br>> valido para identi-<br>> ficacao de vendedor<br>> BIN "
                                     "incorreto!<br>> ") + partes);
    if (tipo != QLatin1String("01"))
        return recuse(QStringLiteral("> CARTAO lido NAO e <br>> valido para identi-<br>> ficacao de vendedor.<br>> "
                                     "TIPO incorreto!<br>> ") + partes);
    QString msg, login;
    if (RegistreLoginVendedor(chave, codigo.toInt(), msg, login) > 0)
        return AtendaRequisicao(QStringLiteral("MAINMENU"), r, p) && false;
    return recuse(QStringLiteral("> Nenhum vendedor(a)<br>> associado ao cartão<br>> foi encontrado!<br>> ") + partes);
}

bool ServicoPOS::AtendaPagamentoAbastecimento(const QString& acao, RequisicaoTerminal& r, PaginaTerminal& p, bool& ok) {
    using Modo = PagamentoAbastecimentoPOS::Modo;
    static const QHash<QString, Modo> Modos{{QStringLiteral("PGAB_TEFCRE"), Modo::Credito},
                                            {QStringLiteral("PGAB_TEFDEB"), Modo::Debito},
                                            {QStringLiteral("PGAB_DINHEIRO"), Modo::Dinheiro},
                                            {QStringLiteral("PGAB_TEFFRT"), Modo::Frota},
                                            {QStringLiteral("PGAB_CARDIG"), Modo::Carteira}};
    const QString chave = r.terminal();
    PagamentoAbastecimentoPOS pagamento(*this);
    QString msg;
    if (acao == QLatin1String("PGAB_CARDIG_CANCEL")) {
        ok = pagamento.CarteiraDigital_CancelePedido(chave, msg, p);
        if (!ok) pagina::PaginaMensagem(base(), QStringLiteral("MAIN"), msg, p);
        return true;
    }
    if (conexaoAutomacao_ == nullptr) {
        if (!Modos.contains(acao) && acao != QLatin1String("PGAB_PGDINHEIRO") && acao != QLatin1String("PGAB_PGCORRENTISTA") &&
            acao != QLatin1String("TEF_RESPOSTA_TRN1"))
            return false;
        ok = false;
        pagina::PaginaMensagem(base(), QStringLiteral("MAIN"),
                               QStringLiteral("Erro SQL ao ler<br>informacoes do <br>abastecimento!"), p);
        return true;
    }
    if (const auto modo = Modos.constFind(acao); modo != Modos.cend()) {
        // A new wallet payment: the pending order is let go, unless the bank has it paid: that one
        // is taken up again for its fueling, never a second order. One the bank could not settle
        // blocks a new one. A card answer left in the session by an earlier attempt is not this
        // payment's.
        if (*modo == Modo::Carteira) {
            if (pagamento.LibereCarteira(chave) == PagamentoAbastecimentoPOS::Liberacao::Mantido) {
                ok = false;
                pagina::PaginaMensagem(base(), QStringLiteral("PGAB_CONFIRMACAO_CLIENTE"),
                                       PagamentoAbastecimentoPOS::FalhaIniciarCarteira, p);
                return true;
            }
            sessoes_.ExcluaCamposSessao(chave, QStringLiteral("SITEF_"));
        }
        ok = pagamento.PaginaPagamentoAbastecimento(chave, p, *modo, msg);
        if (!ok) pagina::PaginaMensagem(base(), QStringLiteral("PGAB_CONFIRMACAO_CLIENTE"), msg, p);
        return true;
    }
    const bool dinheiro = acao == QLatin1String("PGAB_PGDINHEIRO");
    const bool conta = acao == QLatin1String("PGAB_PGCORRENTISTA");
    const bool cartao = acao == QLatin1String("TEF_RESPOSTA_TRN1") &&
                        TextoToInteiro(sessoes_.LeiaCampoSessao(chave, QStringLiteral("CF_INDEXFIELD"))) < 1;
    if (!dinheiro && !cartao && !conta) return false;
    const int resultado = pagamento.PGAB_TEFRespostaTransacao(chave, r, dinheiro, msg, p);
    ok = resultado == PagamentoAbastecimentoPOS::Pronta;
    if (!ok)
        pagina::PaginaMensagem(base(),
                               cartao ? QStringLiteral("PGAB_SHOWABAST")
                               : conta ? QStringLiteral("MAIN")
                               : resultado == PagamentoAbastecimentoPOS::RecebidoInsuficiente ? QStringLiteral("PGAB_DINHEIRO")
                                                                                                : QStringLiteral("MAIN"),
                               msg, p);
    return true;
}
