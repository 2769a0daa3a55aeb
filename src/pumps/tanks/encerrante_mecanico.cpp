#include "pumps/tanks/encerrante_mecanico.h"

#include "cash/bd_caixa.h"
#include "cash/caixas.h"
#include "cash/fechamento/conferencia_encerrantes.h"
#include "cash/turnos.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/dialogs/frmsenha_func.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "pumps/tanks/forms/frmencerrantemecanico_varnel.h"
#include "registry/employees/funcionarios.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/encerrantes.h"

namespace {

QString leitura1(Valor v) { return v.bruto() == 0 ? QString() : ValorToTextoMilhar(1, TrunqueValor(9, 1, v)); }

QString semPontos(QString t) { return t.remove(QLatin1Char('.')).trimmed(); }

// The reading a typed text holds, two decimals.
Valor lido(const QString& texto) { return TextoToValor(semPontos(texto)); }

QString idInstalacao() {
    QStringList linhas;
    CarregueArquivoTexto(caminho(frmMain().PastaDados, QStringLiteral("PEMUGAS.ID")), linhas);
    return linhas.value(0).trimmed();
}

}  // namespace

EncerranteMecanico::EncerranteMecanico() : IdInstalacao(idInstalacao()), localize(&LocalizeEncerranteAutomacao) {}

bool EncerranteMecanico::CarregueLista() {
    Lista.clear();
    const auto leia = [this](bool& algum) {
        ConsultaCaixa q;
        if (!q.crie()) return false;
        q.prepare(QStringLiteral("select * from COMB_EMEC where CAIXA = :CAIXA"), {{"CAIXA", Caixa}});
        if (!BD().FB_OpenQuery(*q)) return false;
        algum = !q->eof();
        for (; !q->eof(); q->proximo()) {
            RegBico b;
            const int32_t pemu = q->campo(QStringLiteral("BICO")).inteiro();
            if (!ReturnBico_ByCodigoPemu(pemu, b) || b.leia<"DELETED">()) continue;
            LinhaEncerranteMecanico l;
            l.numero = b.leia<"CodigoVenda">();
            l.descricao = b.leia<"Identificacao">().trimmed();
            l.codigoPemu = pemu;
            l.responsavel = q->campo(QStringLiteral("RESPONSAVEL")).inteiro();
            if (l.responsavel > 0) ReturnNomeFuncionario_ByCodigoPemu(l.responsavel, l.nomeResponsavel);
            l.eletronico = q->campo(QStringLiteral("ELETRONICO")).valor();
            l.mecanico = q->campo(QStringLiteral("MECANICO")).valor();
            l.diferencaPermitida = b.leia<"DiferencaEncerranteMecanico">();
            l.hexa = b.leia<"Hexa">().trimmed();
            l.aprovacao = q->campo(QStringLiteral("APROVACAO")).texto().trimmed();
            l.indice = b.chave();
            Lista << l;
        }
        return true;
    };
    bool algum = false;
    if (!leia(algum)) return false;
    if (!algum) {
        if (!CrieEncerrantesCaixa(Caixa) || !leia(algum)) return false;
    }
    Selecionada = 0;
    return true;
}

void EncerranteMecanico::AbraPainel(const QString& digito) {
    if (Selecionada < 0 || Selecionada >= Lista.size()) return;
    const LinhaEncerranteMecanico& l = Lista[Selecionada];
    if (l.eletronico.bruto() != 0 && l.mecanico.bruto() != 0) {
        MostreInformacao(QString::fromUtf8("ATENÇÃO\r\rOs encerrantes deste bico já foram lançados por \"") + l.nomeResponsavel +
                         QString::fromUtf8("\" e NÃO necessitam nova validação."));
        SelecioneProximoBicoPendente();
        return;
    }
    PainelAberto = true;
    PedeAutorizacao = false;
    MecanicoEditavel = false;
    Nota.clear();
    Eletronico = digito.isEmpty() ? leitura1(l.eletronico) : digito;
    Mecanico = leitura1(l.mecanico);
    Aprovacao = l.aprovacao;
}

bool EncerranteMecanico::LocalizeAbastecimentoEncerrante() {
    MecanicoEditavel = false;
    Valor e = lido(Eletronico);
    if (e <= Valor()) return false;
    const LinhaEncerranteMecanico& l = Lista[Selecionada];
    Valor achado;
    QString nota;
    frmMain().ProcessandoAbrirSemBarra(
        QString::fromUtf8("Localizando abastecimento referente ao encerrante ELETRÔNICO informado, aguarde..."));
    bool ok = localize(l.hexa, e, achado, nota);
    // A reading over a million: the pump's own six digits.
    if (!ok && e > Valor::deInteiro(1000000)) ok = localize(l.hexa, TrunqueValor(6, 2, e), achado, nota);
    frmMain().ProcessandoFechar();
    if (!ok) {
        MostreInformacao(QString::fromUtf8("ATENÇÃO\r\rO encerrante eletrônico digitado NÃO se refere a um abastecimento "
                                           "realizado recentemente!\rPor favor, verifique sua digitação ou refaça a leitura "
                                           "dos valores na bomba."));
        return false;
    }
    Eletronico = ValorToTextoMilhar(1, TrunqueValor(9, 1, achado));
    Nota = nota;
    MecanicoEditavel = true;
    return true;
}

bool EncerranteMecanico::VerifiqueDiferencaPermitida(Valor e, Valor& m, Valor l) {
    const Valor um = Valor::deInteiro(1);
    const auto dentro = [&](Valor mecanico) {
        Valor d = (e - mecanico) - l;
        if (d < Valor()) d = Valor() - d;
        return d <= um;
    };
    if (dentro(m)) return true;
    const Valor dividido = ArredondeValor(3, Valor::deBruto(m.bruto() / 10));
    if (dentro(dividido)) {
        m = ArredondeValor(2, dividido);
        return true;
    }
    return false;
}

QString EncerranteMecanico::GereCodigoAutorizacaoEncerrante(Valor e, Valor m) const {
    const LinhaEncerranteMecanico& l = Lista[Selecionada];
    const QString codigo = DeriveCodigoEncerranteVarnel(IdInstalacao + QLatin1Char('|') + QString::number(l.numero) +
                                                        QLatin1Char('|') + QString::number(Responsavel) + QLatin1Char('|') +
                                                        ValorToTextoPonto(e) + QLatin1Char('|') + ValorToTextoPonto(m));
    QStringList grupos;
    for (int i = 0; i < codigo.size(); i += 4) grupos << codigo.mid(i, 4);
    return grupos.join(QLatin1Char('.'));
}

bool EncerranteMecanico::graveEncerrantes(Valor e, Valor m) {
    const LinhaEncerranteMecanico& l = Lista[Selecionada];
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral("update or insert into COMB_EMEC (CAIXA, BICO, DATAHORA, RESPONSAVEL, ELETRONICO, MECANICO, "
                             "DIFERENCA, DIFERENCA_PERMITIDA, APROVACAO) values (:CAIXA, :BICO, :DATAHORA, :RESPONSAVEL, "
                             ":ELETRONICO, :MECANICO, :DIFERENCA, :DIFERENCA_PERMITIDA, :APROVACAO) matching (CAIXA, BICO)"),
              {{"CAIXA", Caixa},
               {"BICO", l.codigoPemu},
               {"DATAHORA", ReturnSegundosAgora()},
               {"RESPONSAVEL", Responsavel},
               {"ELETRONICO", e},
               {"MECANICO", m},
               {"DIFERENCA", e - m},
               {"DIFERENCA_PERMITIDA", l.diferencaPermitida},
               {"APROVACAO", Aprovacao}});
    return q.executeProtegido();
}

void EncerranteMecanico::preenchaLinha(Valor e, Valor m) {
    LinhaEncerranteMecanico& l = Lista[Selecionada];
    l.eletronico = e;
    l.mecanico = m;
    l.responsavel = Responsavel;
    l.nomeResponsavel = NomeResponsavel;
    l.aprovacao = Aprovacao;
    PainelAberto = false;
    SelecioneProximoBicoPendente();
}

bool EncerranteMecanico::RegistreLeituras() {
    const Valor e = lido(Eletronico);
    Valor m = lido(Mecanico);
    if (m <= Valor()) return false;
    if (!VerifiqueDiferencaPermitida(e, m, Lista[Selecionada].diferencaPermitida)) {
        PedeAutorizacao = true;
        return false;
    }
    Mecanico = ValorToTextoMilhar(1, TrunqueValor(9, 1, m));
    Aprovacao.clear();
    if (!graveEncerrantes(e, m)) return false;
    preenchaLinha(e, m);
    return true;
}

bool EncerranteMecanico::F4Registrar() {
    const Valor e = lido(Eletronico);
    Valor m = lido(Mecanico);
    if (!VerifiqueDiferencaPermitida(e, m, Lista[Selecionada].diferencaPermitida)) {
        const QString esperado = semPontos(GereCodigoAutorizacaoEncerrante(e, m));
        const QString digitado = semPontos(Aprovacao);
        if (esperado.isEmpty() || digitado.isEmpty() || esperado.compare(digitado, Qt::CaseInsensitive) != 0) {
            MostreErro(QString::fromUtf8("Senha de autorização para registro dos encerrantes INVÁLIDA!\rCertifique-se que "
                                         "digitou-a corretamente!"));
            return false;
        }
        if (!GraveDiferencaEncerranteMecanico(Lista[Selecionada].codigoPemu, e - m))
            MostreErro(QString::fromUtf8("Falha ao gravar o lançamento de encerrantes!\rEntre em contato com a PEMU Sistemas "
                                         "para maiores informações."));
        else
            Lista[Selecionada].diferencaPermitida = e - m;
    }
    if (!graveEncerrantes(e, m)) {
        MostreErro(QString::fromUtf8("Não foi possível gravar os encerrantes deste bico! Tente novamente."));
        return false;
    }
    preenchaLinha(e, m);
    return true;
}

void EncerranteMecanico::SelecioneProximoBicoPendente() {
    const int n = int(Lista.size());
    for (int k = 0; k < n; ++k) {
        const int i = (Selecionada + k) % n;
        if (Lista[i].pendente()) {
            Selecionada = i;
            return;
        }
    }
}

bool LocalizeEncerranteAutomacao(const QString& hexa, Valor leitura, Valor& achado, QString& nota) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryAUT(q, t);
    if (!q) return false;
    const Valor de = leitura - Valor::deInteiro(1), ate = leitura + Valor::deInteiro(1);
    const auto abra = [&](const QString& sql, std::initializer_list<std::pair<QString, ValorSQL>> parametros) {
        q->feche();
        q->definaSQL(sql);
        for (const auto& [n, v] : parametros) q->parametro(n, v);
        return BD().FB_OpenQuery(*q) && !q->eof();
    };
    const auto abastecimento = [&] {
        achado = q->campo(QStringLiteral("ENCERRANTE")).valor();
        nota = QStringLiteral("Encerrante final do abastecimento de R$ ") + ValorToTexto(q->campo(QStringLiteral("VALOR")).valor()) +
               QStringLiteral("\rfinalizado em ") + DiaSerialToData(q->campo(QStringLiteral("DATA")).inteiro()) +
               QString::fromUtf8(" às ") + MinutosToHora(q->campo(QStringLiteral("HORA")).inteiro()).left(5) + QLatin1Char('.');
        return true;
    };
    int32_t n = 0;
    if (abra(QStringLiteral("select max(INDEXFIELD) as N from ABASTECIMENTOS"), {}))
        n = q->campo(QStringLiteral("N")).inteiro() - 1000;
    const QString janela = QStringLiteral(" and BICO = :BICO and ENCERRANTE between :DE and :ATE order by INDEXFIELD desc");
    if (abra(QStringLiteral("select first 1 * from ABASTECIMENTOS where INDEXFIELD >= :N") + janela,
             {{"N", n}, {"BICO", hexa}, {"DE", de}, {"ATE", ate}}))
        return abastecimento();
    if (abra(QStringLiteral("select first 1 * from ABASTECIMENTOS_HISTORICO where INDEXFIELD >= :N") + janela,
             {{"N", n}, {"BICO", hexa}, {"DE", de}, {"ATE", ate}}))
        return abastecimento();
    if (abra(QStringLiteral("select * from POSICAO_BICO where BICO = :BICO and ENCERRANTE_LINHA between :DE and :ATE"),
             {{"BICO", hexa}, {"DE", de}, {"ATE", ate}})) {
        achado = q->campo(QStringLiteral("ENCERRANTE_LINHA")).valor();
        nota = QString::fromUtf8("Encerrante atual encontrado.\rUltima atualização realizada em ") +
               DiaSerialToData(q->campo(QStringLiteral("DATA")).inteiro());
        return true;
    }
    if (abra(QStringLiteral("select first 1 * from ABASTECIMENTOS_HISTORICO where 1 = 1") + janela,
             {{"BICO", hexa}, {"DE", de}, {"ATE", ate}}))
        return abastecimento();
    const bool semRegistros =
        !abra(QStringLiteral("select first 1 INDEXFIELD from ABASTECIMENTOS where INDEXFIELD >= :N and BICO = :BICO"),
              {{"N", n}, {"BICO", hexa}}) &&
        !abra(QStringLiteral("select first 1 INDEXFIELD from ABASTECIMENTOS_HISTORICO where BICO = :BICO"), {{"BICO", hexa}}) &&
        !abra(QStringLiteral("select BICO from POSICAO_BICO where BICO = :BICO"), {{"BICO", hexa}});
    RegBico b;
    if (semRegistros && ReturnBico_ByHexa(hexa, b) && b.leia<"EncerranteAtual">() >= de && b.leia<"EncerranteAtual">() <= ate) {
        achado = b.leia<"EncerranteAtual">();
        nota = QString::fromUtf8("Encerrante atual encontrado.\rBico sem registros de abastecimento.");
        return true;
    }
    return false;
}

bool TfrmEncerranteMecanico_Varnel::RegistreEncerrantesMecanicos(int32_t turno) {
    if (turno <= 0) return false;
    RegCaixaTotal t;
    if (!LeiaCaixaTotal(turno, t)) {
        MostreMensagem(QString::fromUtf8("Erro ao abrir informações do fechamento de caixa para registro das medições "
                                         "manuais!"));
        return false;
    }
    if (BicosDoTurno(t).trimmed().isEmpty()) return true;
    const int indice = TfrmSenha_Func::PecaLogin(QString::fromUtf8("Verificação de encerrante mecânico"));
    RegFuncionario f;
    if (indice <= 0 || !ReturnFuncionario_ByIndex(f, indice)) return false;
    TfrmEncerranteMecanico_VarnelForm form;
    EncerranteMecanico& l = form.logica();
    l.Caixa = turno;
    l.Responsavel = f.leia<"CODIGOPEMU">();
    ReturnNomeFuncionario_ByIndex(indice, l.NomeResponsavel);
    RegCaixa caixa;
    form.definaTurno(LeiaRegCaixa(t.leia<"CAIXA">(), caixa) ? caixa.leia<"DESCRICAO">().trimmed() : QString());
    if (!l.CarregueLista()) return false;
    form.mostreLista();
    return operador().exibaModal(form, QLatin1String(NomeForma)) == QDialog::Accepted;
}
