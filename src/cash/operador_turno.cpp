#include "cash/operador_turno.h"
#include "common/texto.h"

#include "cash/bd_caixa.h"
#include "cash/caixas.h"
#include "cash/config_caixa.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"

namespace {


}  // namespace

bool GraveOperadorCaixa(int32_t turno, int32_t codigoPemu, int32_t indice) {
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral("UPDATE CAIXAS_TOTAL SET CODIGOPEMU_OPERADOR=:CODIGOPEMU, RESPONSAVEL=:INDICE WHERE "
                             "INDEXFIELD=:TURNO"),
              {{"CODIGOPEMU", codigoPemu}, {"INDICE", indice}, {"TURNO", turno}});
    if (!q.executeProtegido()) {
        frmMain().BDLog(Utf8("Erro SQL ao atualizar dados na tabela CAIXAS_TOTAL! Avise ao responsável! ") + q.erro(), true);
        return false;
    }
    if (q->linhasAfetadas() > 0) return true;
    frmMain().BDLog(Utf8("NÃO foi possível atualizar dados do operador na tabela CAIXAS_TOTAL! Avise ao responsável! ") +
                        q->sql().join(' '),
                    true);
    return false;
}

void OperadorTurno::foque(Campo c) {
    if (aoFocar) aoFocar(c);
    if (aoMudar) aoMudar();
}

bool LeiaCaixaDoTurno(int32_t turno, QString& descricaoCaixa, FuncionarioCaixa& responsavel) {
    RegCaixaTotal t;
    RegCaixa caixa;
    QString erro;
    if (!CaixaTotalAberto(turno, t))
        erro = Utf8("Não Foi Possível Abrir as Informações do Caixa Aberto Solicitado!");
    else if (!LeiaRegCaixa(t.leia<"CAIXA">(), caixa))
        erro = Utf8("Não Foi Possível Abrir as Informações do Caixa Solicitado!");
    else if (!cadastrosCaixa().funcionarioPorIndice(t.leia<"RESPONSAVEL">(), responsavel))
        erro = Utf8("Não Foi Possível Abrir as Informações do Funcionário Responsável Pelo Caixa Solicitado!");
    frmMain().MostrarStatus({});
    if (!erro.isEmpty()) {
        MostreMensagem(erro);
        return false;
    }
    descricaoCaixa = caixa.leia<"DESCRICAO">();
    return true;
}

bool OperadorTurno::Prepare(int32_t turno) {
    FuncionarioCaixa responsavel;
    QString descricao;
    if (!LeiaCaixaDoTurno(turno, descricao, responsavel)) return false;
    frmMain().UsuarioIdentificado.clear();
    turno_ = turno;
    Caixa_ = descricao;
    Func_ = responsavel.Nome;
    indiceResponsavel_ = responsavel.Index;
    tentativas_ = 0;
    return true;
}

void OperadorTurno::escolha(int32_t indice) {
    FuncionarioCaixa f;
    for (;;) {
        if (indice <= 0 || !cadastrosCaixa().funcionarioPorIndice(indice, f)) {
            CodVendedor_.clear();
            foque(Campo::CodVendedor);
            return;
        }
        const int32_t codigo = f.Codigo;
        CodVendedor_ = IntToStrZeros(3, codigo);
        const int32_t achado = cadastrosCaixa().indicePorCodigo(codigo);
        if (achado > 0) {
            if (!cadastrosCaixa().funcionarioPorIndice(achado, f)) {
                MostreMensagem(Utf8("Erro ao Ler Informações do Funcionário Digitado!"));
                CodVendedor_.clear();
                foque(Campo::CodVendedor);
                return;
            }
            if (configCaixa().BloquearLoginDiferenteResponsavel && achado != indiceResponsavel_) {
                MostreMensagem(Utf8("ATENÇÃO!\r\rFavor informar o login e senha do usuário responsável pelo caixa."));
                CodVendedor_.clear();
                foque(Campo::CodVendedor);
                return;
            }
            VendedorNome_ = f.Nome;
            codigoPemu_ = f.CodigoPemu;
            indice_ = f.Index;
            if (aoMudar) aoMudar();
            return;
        }
        CodVendedor_.clear();
        indice = cadastrosCaixa().escolhaFuncionario(QString());
    }
}

void OperadorTurno::CodVendedorExit() {
    VendedorNome_.clear();
    codigoPemu_ = indice_ = 0;
    const int32_t codigo = TextoToInteiro(CodVendedor_.trimmed());
    if (codigo == 0) {
        CodVendedor_.clear();
        escolha(cadastrosCaixa().escolhaFuncionario(QString()));
        return;
    }
    CodVendedor_ = IntToStrZeros(3, codigo);
    const int32_t indice = cadastrosCaixa().indicePorCodigo(codigo);
    if (indice > 0) {
        escolha(indice);
        return;
    }
    CodVendedor_.clear();
    escolha(cadastrosCaixa().escolhaFuncionario(QString()));
}

void OperadorTurno::btnOkClick() {
    if (indice_ <= 0) {
        MostreMensagem(Utf8("Identifique-se!"));
        foque(Campo::CodVendedor);
        return;
    }
    if (Senha_.isEmpty()) {
        MostreMensagem(Utf8("Informe uma senha válida!"));
        foque(Campo::Senha);
        return;
    }
    if (!cadastrosCaixa().confiraSenha(indice_, Senha_)) {
        if (++tentativas_ < 3) {
            MostreMensagem(Utf8("Senha de acesso inválida!"));
            foque(Campo::Senha);
            return;
        }
        EmitaBipe();
        MostreDialogoMensagem(QString(), Utf8("ACESSO NEGADO!\r\rNúmero máximo de tentativas atingido!"), mtWarning, 0,
                              mrOk, mbOK);
        resultado_ = 2;
        return;
    }
    frmMain().UsuarioIdentificado = '|' + QString::number(codigoPemu_) + "||" + QString::number(indice_) + "||" +
                                    VendedorNome_ + '|';
    GraveOperadorCaixa(turno_, codigoPemu_, indice_);
    resultado_ = 1;
}
