#include "fidelidade_teste.h"

#include "common/arquivo_texto.h"
#include "common/estado.h"
#include "common/operador.h"
#include "customers/registry/manutencao_clientes.h"
#include "partners/clubpetro/clubpetro.h"
#include "partners/clubpetro/frmclubpetro_main.h"
#include "partners/dotz/dotz.h"
#include "partners/dotz/frmdotz_main.h"
#include "partners/fidelidade/frmfidelidade_lumbrex.h"
#include "partners/fidelidade/lumbrex.h"
#include "registry/clientes/clientes.h"
#include "support/bancos_servidor_teste.h"

#include <QDir>

#include <gtest/gtest.h>

namespace FidelidadeTeste {

namespace {

// The seller the Dotz and ClubPetro dialogs take, and the customer's CPF.
template <class Tela>
void vendedorFidelidade(Tela& t) {
    t.vendedorCodigo = "007";
    t.vendedorNome = "VENDEDOR DEMO";
    t.vendedorPemu = 70;
    t.vendedorCPF = "111.444.777-35";
    t.identificacao = "52998224725";
}

}  // namespace

QString PastaServicoClubPetro(const QString& pastaEstacao) { return pastaEstacao + "DATA/PDV/CLUBPETRO/SIMULADOR/"; }

void CrieTabelasDotz() {
    for (const char* sql :
         {"create table ZTODINT_MAIN (INDEXFIELD integer default 0 not null, DATA_HORA numeric(12,0) default 0 not null, "
          "ID_PART varchar(20), PDV_NAME varchar(20), COD_CAIXA integer default 0 not null, VALOR numeric(12,2) default 0, "
          "QDE numeric(12,2) default 0, VENDEDOR_CODPEMU integer default 0, NSU varchar(40), CHECKSUM varchar(16), "
          "CUPOM_MAIN_ID integer default 0)",
          "create table ZTODINT_ITENS (ZTODINT_MAIN_ID integer default 0 not null, TIPO_ITEM char(1) default '0' not null, "
          "IDENTIFICADOR varchar(20), CODIGO_PROMOCAO varchar(10), QUANTIDADE numeric(12,2) default 0, "
          "TOTAL numeric(12,2) default 0, PONTOS_POR_REAL numeric(12,2) default 0, PONTOS_APURADOS integer default 0, "
          "primary key (ZTODINT_MAIN_ID, TIPO_ITEM, IDENTIFICADOR))",
          "create generator ZTODINT_G1"})
        RodeNoServidorTeste(QString::fromLatin1(sql));
}

void CrieTabelasClubPetro() {
    if (LinhasDoServidorTeste("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'CLUBPETRO_MAIN'").value(0) == "0")
        for (const char* sql :
             {"create table CLUBPETRO_MAIN (INDEXFIELD integer not null, DELETED char(1) default 'F' not null, "
              "INDEXFIELD_CUPOM_MAIN integer not null, CPF_CNPJ numeric(11), CARTAO varchar(20), VENDEDOR integer not null, "
              "DATAHORA_PROCESSAMENTO numeric(14))",
              "create table CLUBPETRO_ITENS (INDEXFIELD integer not null, INDEXFIELD_MAIN integer not null, "
              "DELETED char(1) default 'F' not null, COD_PRODUTO integer not null, COD_BICO integer, "
              "QUANTIDADE numeric(11,3), TOTAL numeric(11,3))",
              "create generator CLUBPETRO_MAIN_G1", "create generator CLUBPETRO_ITENS_G1"})
            RodeNoServidorTeste(QString::fromLatin1(sql));
}

void PrepareEstacaoFidelidade(const QString& pastaEstacao) {
    CrieTabelasDotz();
    CrieTabelasClubPetro();
    // Lumbrex card 123's customer; the ClubPetro service's customer by CPF.
    RegCliente c;
    LimpeRegistroCliente(c);
    c.grave<"INDEXFIELD">(1);
    c.grave<"NOME">(QStringLiteral("ANA DE SOUZA"));
    c.grave<"CODIGO">(Valor::deInteiro(123));
    c.grave<"CPF">(QStringLiteral("529.982.247-25"));
    ASSERT_EQ(SalveIndicesCliente(c), 0);
    const QString servico = PastaServicoClubPetro(pastaEstacao);
    QDir().mkpath(servico);
    ASSERT_TRUE(anexeLinha(servico + "CLIENTES.TXT", "123456|52998224725|ANA DE SOUZA"));
}

void LigueProgramasFidelidade() {
    instalePausaClubPetro([](int) {});
    frmMain().FidelidadeLumbrex = true;
    opcoesDotz() = LeiaOpcoesDotz({"OP77_DOTz_Ativo=T", "OP77_DOTz_RegraPontoPorReal=1,00"});
    opcoesClubPetro() = LeiaOpcoesClubPetro({"OP95_Integracao_ClubPetro_Ativada=T", "OP95_Integracao_ClubPetro_Codigo=4321",
                                             "OP95_Integracao_ClubPetro_Loja=LOJA 7"});
}

bool RegistreNoDialogo(QDialog& d, const QString& nome, int& resultado) {
    if (nome == QLatin1String(TfrmFidelidade_Lumbrex::Nome)) {
        TelaFidelidadeLumbrex& t = static_cast<TfrmFidelidade_Lumbrex&>(d).logica();
        t.cartaoDigitado = "123";
        t.tecla(Qt::Key_F4);
        resultado = mrOk;
        return true;
    }
    if (nome == QLatin1String(TfrmDotz_Main::Nome)) {
        TelaDotz& t = static_cast<TfrmDotz_Main&>(d).logica();
        vendedorFidelidade(t);
        t.registre();
        resultado = t.resultado() > 0 ? mrOk : mrCancel;
        return true;
    }
    if (nome == QLatin1String(TfrmClubPetro_Main::Nome)) {
        TelaClubPetro& t = static_cast<TfrmClubPetro_Main&>(d).logica();
        vendedorFidelidade(t);
        t.registre();
        resultado = t.resultado() > 0 ? mrOk : mrCancel;
        return true;
    }
    return false;
}

}  // namespace FidelidadeTeste
